# Compares kesta-cli's figures with the main window's on the same projects.
target_link_libraries(${target} PRIVATE kesta_cli_lib)
