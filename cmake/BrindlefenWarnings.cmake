# Project-wide compile settings, applied per target so third-party code is untouched.
function(brindlefen_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BRINDLEFEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(BRINDLEFEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
