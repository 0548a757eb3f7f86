# The browser edition's tests: the page built with Emscripten (`make web`)
# and played in headless Chromium, beside its twin on the virtual terminal.
add_executable(web_twin ${CMAKE_CURRENT_LIST_DIR}/web_twin.cpp)
target_link_libraries(web_twin PRIVATE blackjack_game)
add_test(NAME web.browser COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run.sh $<TARGET_FILE:web_twin>)
set_tests_properties(web.browser PROPERTIES TIMEOUT 900 RESOURCE_LOCK chromium)
