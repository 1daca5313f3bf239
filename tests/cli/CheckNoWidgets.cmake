# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the headless library's link graph holds Qt Widgets or Qt Print
# Support (which needs Widgets), or when a program linking only it loads
# libQt6Widgets. The window's graph and program must hold it, so a closure
# that misses imported Qt targets cannot pass unnoticed.
file(READ ${CLI_LINKS} cli)
file(READ ${APP_LINKS} app)
foreach(forbidden Qt6::Widgets Qt6::PrintSupport)
  string(FIND "${cli}" "${forbidden}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "tracora_cli links ${forbidden}:\n${cli}")
  endif()
endforeach()
string(FIND "${app}" "Qt6::Widgets" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the link graph of tracora_app shows no Qt6::Widgets; the closure is incomplete:\n${app}")
endif()

function(loaded_libraries program out)
  execute_process(COMMAND ldd ${program} OUTPUT_VARIABLE libraries RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ldd ${program} failed")
  endif()
  set(${out} "${libraries}" PARENT_SCOPE)
endfunction()
loaded_libraries(${CLI_PROGRAM} cli_loaded)
if(cli_loaded MATCHES "libQt6(Widgets|PrintSupport)")
  message(FATAL_ERROR "${CLI_PROGRAM} loads ${CMAKE_MATCH_0}:\n${cli_loaded}")
endif()
loaded_libraries(${WINDOW_PROGRAM} window_loaded)
if(NOT window_loaded MATCHES "libQt6Widgets")
  message(FATAL_ERROR "${WINDOW_PROGRAM} shows no libQt6Widgets; the check cannot see it:\n${window_loaded}")
endif()
message(STATUS "tracora_cli links without Qt Widgets")
