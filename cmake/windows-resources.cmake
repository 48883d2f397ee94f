# The Windows resources of a program (packaging/windows/tamarek.rc.in): the
# icon, the application manifest and the version information taken from the
# project's version. `description` is the program's FileDescription, which
# Windows shows in the task manager and the file's properties.
function(tamarek_windows_resources target description)
  set(TAMAREK_PROGRAM ${target})
  set(TAMAREK_FILE_DESCRIPTION "${description}")
  set(TAMAREK_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(TAMAREK_MANIFEST ${TAMAREK_WINDOWS_DIR}/tamarek.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${TAMAREK_WINDOWS_DIR}/tamarek.rc.in ${rc} @ONLY)
  # windres names no dependencies, so the files it takes in are named here.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
    "${TAMAREK_WINDOWS_DIR}/tamarek.ico;${TAMAREK_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
