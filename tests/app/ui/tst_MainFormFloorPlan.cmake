# The window's floor plans against kesta-cli import-plan's (in-process), on
# the real editor drawn with the coverage tests' mouse fixture.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/coverage/PlanFixture.cpp)
target_link_libraries(${target} PRIVATE kesta_cli_lib)
