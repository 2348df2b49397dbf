# The layer check on small made-up source trees: a clean tree passes, and each way of reaching a higher folder is
# refused with the file and the include named. Run by ctest: cmake -DSF_CHECK=<check_layers.cmake> -DSF_WORK=<dir> -P
cmake_policy(SET CMP0007 NEW)

# Writes the tree {low/a.h, high/b.h} with `include` as a line of low/a.cpp, runs the check on it and returns its
# output and whether it failed.
function(run_check include out_failed out_text)
  set(root ${SF_WORK}/tree)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/low/a.h "#pragma once\n")
  file(WRITE ${root}/high/b.h "#pragma once\n#include \"low/a.h\"\n#include <string>\n#include <nlohmann/json.hpp>\n")
  file(WRITE ${root}/low/a.cpp "#include \"low/a.h\"\n${include}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSF_SRC=${root} "-DSF_LAYERS=low;high" -P ${SF_CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
  if(rc EQUAL 0)
    set(${out_failed} FALSE PARENT_SCOPE)
  else()
    set(${out_failed} TRUE PARENT_SCOPE)
  endif()
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

set(errors "")
# include line | refused | what the message names
set(cases
  "#include <vector>|FALSE|"
  "#include \"low/a.h\"|FALSE|"
  "#include \"high/b.h\"|TRUE|low/ may not use high/"
  "  #  include \"../high/b.h\"|TRUE|not by a relative path"
  "#include \"./a.h\"|TRUE|not by a relative path"
  "#include <high/b.h>|TRUE|are included as \"high/b.h\""
  "#include <low/a.h>|TRUE|are included as \"low/a.h\"")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 include)
  list(GET parts 1 want)
  list(LENGTH parts n)
  set(message "")
  if(n GREATER 2)
    list(GET parts 2 message)
  endif()
  run_check("${include}" failed text)
  if(NOT failed STREQUAL want)
    string(APPEND errors "\n  '${include}': refused ${failed}, expected ${want}\n${text}")
  elseif(failed AND NOT text MATCHES "src/low/a.cpp" AND NOT text MATCHES "low/a.cpp")
    string(APPEND errors "\n  '${include}': the message does not name the file:\n${text}")
  elseif(message AND NOT text MATCHES "${message}")
    string(APPEND errors "\n  '${include}': the message lacks \"${message}\":\n${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SF_WORK}/tree)

if(errors)
  message(FATAL_ERROR "The layer check let through or misreported:${errors}")
endif()
