# The station workload lives with the benchmark; this test checks that the
# incremental combination the benchmark measures gives the full one's regions.
target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
