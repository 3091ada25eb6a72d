# The coverage workload lives with the benchmark; this test checks that its
# methods agree, including pixman's when pixman is installed.
target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PIXMAN QUIET IMPORTED_TARGET pixman-1)
endif()
if(PIXMAN_FOUND)
  target_link_libraries(${target} PRIVATE PkgConfig::PIXMAN)
endif()
