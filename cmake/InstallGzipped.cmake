# Installs a generated file gzipped as Debian wants it: the highest level, and no name or time
# stamp in the header, so two builds give the same bytes.
#   vordalin_install_gzipped(FILE DESTINATION)  FILE lies in the build tree.
function(vordalin_install_gzipped file destination)
  file(RELATIVE_PATH relative ${PROJECT_BINARY_DIR} ${file})
  string(MAKE_C_IDENTIFIER "${relative}" id)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND gzip -9nkf ${file}
    DEPENDS ${file}
    VERBATIM)
  add_custom_target(gzip_${id} ALL DEPENDS ${file}.gz)
  install(FILES ${file}.gz DESTINATION ${destination})
endfunction()
