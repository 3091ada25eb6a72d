# Small catalogues made by the test, with the model tests' fixture.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/partlist/CatalogFixture.cpp)
