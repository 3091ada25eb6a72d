# Asks the commands' own usage text.
target_link_libraries(${target} PRIVATE kesta_cli_lib)
