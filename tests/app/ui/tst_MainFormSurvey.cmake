# The window's report against kesta-cli's: the CLI in-process, the PDFs read
# back with Qt's PDF module.
find_package(Qt6 REQUIRED COMPONENTS Pdf)
target_link_libraries(${target} PRIVATE kesta_cli_lib Qt6::Pdf)
add_dependencies(${target} kesta_data)
