# Draws on the real editor with the coverage tests' mouse fixture.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/coverage/PlanFixture.cpp)
