# The start-up floor bench/startup.py compares the program with: a bare
# window and web view, in C, with nothing of ours.
if(TESSALOOM_GUI)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(BARE_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  pkg_check_modules(BARE_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
  add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.c)
  target_link_libraries(bare_window PRIVATE PkgConfig::BARE_GTK3 PkgConfig::BARE_WEBKIT)
endif()
