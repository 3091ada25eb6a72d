# Small catalogues made by the test, for the New command's wizard.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/partlist/CatalogFixture.cpp)
