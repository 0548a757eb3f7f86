"""Reads the table off the screen: cards, counts and money, as a player sees them."""

RANKS = {"A": 1, "J": 11, "Q": 12, "K": 13}
SUITS = "♥♣♦♠"


def card_at(pane_rows, top, col):
    """The label of the card whose picture starts at (top, col), or None."""
    row = pane_rows[top - 1]
    if col - 1 >= len(row):
        return None
    cell = row[col - 1]
    if cell.ch not in SUITS or cell.bg != 7:
        return None
    rank = "".join(c.ch for c in row[col : col + 2]).strip("█ ")
    return cell.ch + rank


def value(label):
    rank = label[1:]
    return RANKS.get(rank, int(rank) if rank.isdigit() else 0)


def hand_total(labels):
    total = sum(min(value(l), 10) for l in labels)
    if any(value(l) == 1 for l in labels) and total + 10 <= 21:
        total += 10
    return total


def hand(pane_rows, top):
    labels = []
    n = 1
    while True:
        label = card_at(pane_rows, top, 6 * n - 4)
        if label is None:
            break
        labels.append(label)
        n += 1
    return labels


def count_at(text_rows, row):
    field = text_rows[row - 1].ljust(80)[41:45].strip()
    return int(field) if field.lstrip("-").isdigit() else None


def hole_card_down(pane_rows):
    cell = pane_rows[1][1]  # row 2, column 2
    return cell.bg in (1, 4) and cell.fg == 15


def check_counts(pane):
    """Every count on the table matches the cards shown beside it."""
    rows = pane.cells()
    text = pane.text()
    player = hand(rows, 11)
    if player:
        assert count_at(text, 10) == hand_total(player), (player, text[9])
    hand2 = hand(rows, 15)
    if hand2:
        assert count_at(text, 14) == hand_total(hand2), (hand2, text[13])
    if hole_card_down(rows):
        face_up = card_at(rows, 2, 8)
        if face_up:
            assert count_at(text, 1) == min(value(face_up), 10) + (10 if value(face_up) == 1 else 0), text[0]
    else:
        dealer = hand(rows, 2)
        if dealer:
            assert count_at(text, 1) == hand_total(dealer), (dealer, text[0])


def money(pane, name):
    """The two bankrolls on row 25."""
    line = pane.row(25)
    dealer = float(line[len("Dealer - $"):39].split()[0])
    rest = line[39:]
    assert rest.startswith(name + " - $"), line
    player = float(rest[len(name) + 4:].split()[0])
    return dealer, player
