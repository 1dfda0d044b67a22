# Every Windows program of the project is one self-contained file: no MinGW runtime DLLs beside it.
function(quorex_windows_program target)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()
