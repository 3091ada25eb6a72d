# Measures saved projects with kesta-cli report, in-process.
target_link_libraries(${target} PRIVATE kesta_cli_lib)
