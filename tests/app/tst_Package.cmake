# Packs the whole build: the programs, Data and the manual must be made first.
add_dependencies(${target} kesta kesta-cli kesta_data kesta_manual kesta_man_pages)
set_tests_properties(${target} PROPERTIES ENVIRONMENT
  "KESTA_PROGRAM_DIR=${KESTA_PROGRAM_DIR};KESTA_VERSION=${PROJECT_VERSION}")
