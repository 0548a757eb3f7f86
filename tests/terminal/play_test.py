#!/usr/bin/env python3
"""Whole games of the real program in tmux at 80x25, played with the keyboard
and with mouse reports written into the pane."""

import sys
import time

from pane import Pane
import table_check as tc

BINARY = sys.argv[1]
FAILURES = []


def scenario(fn):
    def run():
        pane = Pane(BINARY, term=getattr(fn, "term", "tmux-256color"))
        try:
            fn(pane)
            print("PASS", fn.__name__)
        except AssertionError as error:
            print("FAIL", fn.__name__, error)
            print("\n".join(pane.text()))
            FAILURES.append(fn.__name__)
        finally:
            pane.close()
    return run


def setup(pane, name="Ann", bankroll="100", mouse="N", card_backs="N"):
    pane.wait_for("Player's Name:")
    for ch in name:
        pane.literal(ch)
    pane.keys("Enter")
    pane.wait_for("Bankroll amount, $ _")
    pane.literal(bankroll)
    pane.keys("Enter")
    pane.wait_for("Pause interval (1-9, seconds) : _")
    pane.literal("1")
    pane.wait_for("Parameters okay? (Y/N) :")
    pane.literal("Y")
    choice = pane.wait_any(["Do you wish the mouse to be active?", "No mouse driver detected"])
    if choice.startswith("Do you"):
        pane.literal(mouse)
    pane.wait_for("choose the card backs")
    pane.literal(card_backs)


def check_table_frame(pane, name):
    rows = pane.cells()
    text = pane.text()
    assert text[0].startswith("Dealer"), text[0]
    assert text[9].startswith(name + " - Hand 1"), text[9]
    assert text[0][34:41] == "Count =", text[0]
    assert text[17][0] == "╔" and text[17][79] == "╗" and text[23][0] == "╚" and text[23][79] == "╝"
    assert rows[0][0].colours() == (15, 2), rows[0][0].colours()
    assert rows[24][0].colours() == (11, 2), "money line light cyan on green"
    assert rows[5][0].colours()[1] == 2, "green cloth"


def wait_deal_prompt(pane, name):
    pane.wait_for(name + ", choose command - Bet, New deal, ENTER=same bet, Quit", 20)
    pane.settle(0.6)


def play_deal(pane, name, hits=0, bankroll_sum=None):
    """Plays one deal from the hand prompt to the payoff, standing after `hits` hits."""
    taken = 0
    while True:
        seen = pane.wait_any(["choose Hand 1 action", "choose Hand 2 action", "(STRIKE ANY KEY TO CONTINUE)"], 40)
        pane.settle(1.3)
        seen = pane.wait_any(["choose Hand 1 action", "choose Hand 2 action", "(STRIKE ANY KEY TO CONTINUE)"], 5)
        tc.check_counts(pane)
        if seen.startswith("(STRIKE"):
            if bankroll_sum is not None:
                dealer, player = tc.money(pane, name)
                assert abs(dealer + player - bankroll_sum) < 1e-3, (dealer, player)
            return
        if taken < hits:
            taken += 1
            pane.literal("H")
        else:
            pane.keys("Enter")
        time.sleep(0.3)


@scenario
def keyboard_game_to_the_farewell(pane):
    setup(pane)
    wait_deal_prompt(pane, "Ann")
    check_table_frame(pane, "Ann")
    rows = pane.cells()
    # The command letters in light cyan, the rest white.
    prompt_col = len("Ann, choose command - ") + 2
    assert rows[18][prompt_col - 1].ch == "B" and rows[18][prompt_col - 1].colours() == (11, 2)
    assert rows[18][prompt_col].colours() == (15, 2)
    assert tc.money(pane, "Ann") == (100, 100)
    pane.keys("Enter")  # no bet yet: opens the bet entry
    pane.wait_for("New bet = ? ")
    pane.literal("10")
    pane.keys("Enter")
    pane.wait_for("New bet = $ 10")
    pane.wait_for("Dealer calls for new deal...")
    pane.wait_for("I burn the ")
    play_deal(pane, "Ann", hits=1, bankroll_sum=200)
    pane.literal(" ")
    wait_deal_prompt(pane, "Ann")
    assert pane.at(10, 65, 9) == "Bet $ 10 ", pane.row(10)
    pane.keys("Enter")  # the same bet
    pane.wait_for("Bet remains $ 10")
    play_deal(pane, "Ann", bankroll_sum=200)
    pane.literal(" ")
    wait_deal_prompt(pane, "Ann")
    pane.literal("q")
    pane.wait_for("Ann has terminated the game - thank you for playing...")
    row = pane.cells()[22]
    assert row[1].colours() == (4, 2), "the farewell in red on green"
    assert pane.exited() == 0
    pane.restored()


@scenario
def game_over_and_a_new_game(pane):
    setup(pane, name="Bo", bankroll="10")
    wait_deal_prompt(pane, "Bo")
    pane.literal("b")
    pane.wait_for("New bet = ? ")
    pane.literal("10")
    pane.keys("Enter")
    for _ in range(20):
        play_deal(pane, "Bo", bankroll_sum=20)
        pane.literal(" ")
        seen = pane.wait_any(["Do you wish to play again? (Y/N) :", "choose command -"], 20)
        if seen.startswith("Do you"):
            break
        pane.settle(0.6)
        pane.keys("Enter")  # a push: the same bet again
    screen = "\n".join(pane.text())
    assert "Bo is out of money - Dealer wins the game!" in screen or \
        "Dealer is out of money - Bo wins the game!" in screen, screen
    pane.keys("Enter")  # only Y or N answer
    time.sleep(0.3)
    assert "Do you wish to play again?" in "\n".join(pane.text())
    pane.literal("y")
    pane.wait_for("Player's Name: _")
    setup(pane, name="Cy", bankroll="50")
    wait_deal_prompt(pane, "Cy")
    assert tc.money(pane, "Cy") == (50, 50), "the dealer starts with the new bankroll"
    assert pane.at(10, 65, 8) == "Bet $ 0 ", "no bet carried into the new game"
    pane.literal("Q")
    assert pane.exited() == 0
    pane.restored()


def mouse_report(row, col, button, sgr, release=False):
    """One report: SGR names the button it lets go; X10 says only "all up" (3)."""
    if sgr:
        return "\x1b[<%d;%d;%d%s" % (button, col, row, "m" if release else "M")
    return "\x1b[M" + chr(32 + (3 if release else button)) + chr(32 + col) + chr(32 + row)


def press_and_release(pane, row, col, buttons, sgr, quick):
    """Presses the buttons at a cell and lets them go: with `quick`, every
    report in one write, as a tap or a click over ssh arrives."""
    presses = "".join(mouse_report(row, col, b, sgr) for b in buttons)
    releases = "".join(mouse_report(row, col, b, sgr, release=True) for b in (buttons if sgr else buttons[:1]))
    if quick:
        pane.literal(presses + releases)
    else:
        pane.literal(presses)
        time.sleep(0.2)
        pane.literal(releases)


def mouse_game(pane, sgr, quick=False, scroll_left=False):
    setup(pane, name="Di", mouse="Y")
    wait_deal_prompt(pane, "Di")
    assert pane.at(12, 47, 30) == "  BET  ║  NEW  │ ENTER ║ QUIT ", pane.row(12)
    rows = pane.cells()
    assert rows[11][47].colours() == (1, 7), "bar text blue on light grey"
    if scroll_left:
        # A sideways swipe on a touchpad holds no button: the clicks after it
        # are single clicks, not both buttons.
        pane.literal(mouse_report(5, 30, 66, sgr))
        time.sleep(0.2)
    click = lambda row, col: press_and_release(pane, row, col, [0], sgr, quick)
    click(12, 50)  # BET
    pane.wait_for("New bet = ? ")
    pane.literal("5")
    pane.keys("Enter")
    # A blackjack ends the turn before the bar is drawn: then the payoff waits.
    seen = pane.wait_any(["  HIT  ║ ENTER ║ DOUBLE ║ SPLIT ", "(STRIKE ANY KEY TO CONTINUE)"], 30)
    pane.settle(1.3)
    before = pane.text()
    # Both buttons (or, at the payoff, where a lone left button would already
    # count, the middle one): the concealment screen; any click brings the
    # table back.
    press_and_release(pane, 5, 5, [0, 2] if seen.startswith("  HIT") else [1], sgr, quick)
    pane.wait_for("A:\\>_")
    click(3, 3)
    pane.wait_for(seen, 10)
    pane.settle(1.3)
    tc.check_counts(pane)
    after = [line.rstrip() for line in pane.text()]
    before = [line.rstrip() for line in before]
    assert after[:17] == before[:17], "the same table came back:\n%s\n---\n%s" % ("\n".join(before[:17]), "\n".join(after[:17]))
    # Stand with a click on the bar's ENTER field.
    if seen.startswith("  HIT"):
        click(12, 58)
    play_deal(pane, "Di", bankroll_sum=200)
    pane.literal(" ")
    wait_deal_prompt(pane, "Di")
    click(12, 73)  # QUIT
    pane.wait_for("Di has terminated the game")
    assert pane.exited() == 0
    pane.restored()


@scenario
def mouse_game_x10_reports(pane):
    mouse_game(pane, sgr=False)


def mouse_game_sgr_reports(pane):
    mouse_game(pane, sgr=True)


mouse_game_sgr_reports.term = "xterm-256color"
mouse_game_sgr_reports = scenario(mouse_game_sgr_reports)


@scenario
def quick_x10_clicks_after_a_scroll_left(pane):
    mouse_game(pane, sgr=False, quick=True, scroll_left=True)


def quick_sgr_clicks_after_a_scroll_left(pane):
    mouse_game(pane, sgr=True, quick=True, scroll_left=True)


quick_sgr_clicks_after_a_scroll_left.term = "xterm-256color"
quick_sgr_clicks_after_a_scroll_left = scenario(quick_sgr_clicks_after_a_scroll_left)


if __name__ == "__main__":
    tests = (keyboard_game_to_the_farewell, game_over_and_a_new_game, mouse_game_x10_reports,
             mouse_game_sgr_reports, quick_x10_clicks_after_a_scroll_left, quick_sgr_clicks_after_a_scroll_left)
    for test in tests:
        test()
    print("%d passed, %d failed" % (len(tests) - len(FAILURES), len(FAILURES)))
    sys.exit(1 if FAILURES else 0)
