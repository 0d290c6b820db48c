# marrowby_soak: the editor's real entry on a long seeded random stream of
# keys and mouse events, the store checked after every one (tests/soak/).
# CTest runs a short seeded soak; the long one is run by hand (see HACKING.md).
add_executable(marrowby_soak ${CMAKE_CURRENT_SOURCE_DIR}/soak/soak.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/fresh.cpp)
target_include_directories(marrowby_soak PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(marrowby_soak PRIVATE marrowby_editor tovrenk_headless)
target_compile_definitions(marrowby_soak PRIVATE MARROWBY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_test(NAME soak.short COMMAND marrowby_soak --seed 7 --events 20000)
