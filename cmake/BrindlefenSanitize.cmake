# AddressSanitizer and UndefinedBehaviorSanitizer over the whole build. The
# first report of either ends the process with an error, so a test with one fails.
if(BRINDLEFEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)

  # Mesa unloads its GL driver when a display is closed; the memory the
  # driver's globals held then shows as leaks of an unknown module, which no
  # suppression can name. Loaded from the start, the driver stays until the
  # leak check, which then sees that memory still held.
  find_file(BRINDLEFEN_GL_DRIVER swrast_dri.so
    PATHS "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri" /usr/lib/dri NO_DEFAULT_PATH REQUIRED)
  set(BRINDLEFEN_TEST_ENVIRONMENT
    "LD_PRELOAD=${BRINDLEFEN_GL_DRIVER}"
    "ASAN_OPTIONS=verify_asan_link_order=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/LeakSanitizer.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1")
endif()
