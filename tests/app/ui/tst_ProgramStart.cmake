# Starts the built program; the test's own code needs the version it prints.
add_dependencies(${target} kesta)
target_compile_definitions(${target} PRIVATE KESTA_VERSION="${PROJECT_VERSION}")
