# Project-wide compile settings, applied per target so third-party code is untouched.
function(brindlefen_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BRINDLEFEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
