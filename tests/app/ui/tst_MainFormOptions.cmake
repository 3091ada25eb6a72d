# The Options command against a small catalogue made with the part-list tests' fixture.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/partlist/CatalogFixture.cpp)
