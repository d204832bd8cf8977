# The program's marked texts and its translation files, run as a script:
#   cmake -DMODE=extract -DSRC=src -DPOT=out.pot -DXGETTEXT=... -P Catalogues.cmake
#     writes the texts marked in SRC (Tr, TrNoop, TrNoopContext) into the
#     template POT, without its creation date so that an unchanged set of texts
#     gives an unchanged file;
#   cmake -DMODE=check -DSRC=src -DLOCALE=packaging/locale -DWORK=dir
#         -DXGETTEXT=... -DMSGCMP=... -P Catalogues.cmake
#     fails when a marked text has no msgid in a translation (LOCALE/*.po), when
#     a translation holds a msgid nothing marks, or when LOCALE/brimlow.pot is not
#     the template of today's texts.
# What brimlow-cli prints stays English (scripts read it), so src/cli is left out.

function(extract_texts src pot)
  file(GLOB_RECURSE sources RELATIVE "${src}" "${src}/*.cpp" "${src}/*.h")
  list(FILTER sources EXCLUDE REGEX "^cli/")
  list(SORT sources)
  execute_process(
    COMMAND "${XGETTEXT}" --language=C++ --from-code=UTF-8 --add-location=file
            --keyword --keyword=Tr --keyword=TrNoop --keyword=TrNoopContext:1c,2
            --package-name=Brimlow --msgid-bugs-address= --output=${pot} ${sources}
    WORKING_DIRECTORY "${src}"
    RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "xgettext failed: ${errors}")
  endif()
  file(READ "${pot}" text)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  file(WRITE "${pot}" "${text}")
endfunction()

# Appends to the variable `out` the msgids of `ref` that `def` lacks, under `heading`.
function(compare_catalogues def ref heading out)
  execute_process(COMMAND "${MSGCMP}" --use-untranslated "${def}" "${ref}"
                  RESULT_VARIABLE failed ERROR_VARIABLE output)
  if(failed)
    string(REGEX REPLACE "[^\n]*warning: this message is not used\n" "" output "${output}")
    set(${out} "${${out}}${heading}:\n${output}" PARENT_SCOPE)
  endif()
endfunction()

if(MODE STREQUAL "extract")
  extract_texts("${SRC}" "${POT}")
elseif(MODE STREQUAL "check")
  set(fresh "${WORK}/brimlow.pot")
  file(MAKE_DIRECTORY "${WORK}")
  extract_texts("${SRC}" "${fresh}")
  set(problems "")
  file(GLOB translations "${LOCALE}/*.po")
  foreach(po IN LISTS translations)
    compare_catalogues("${po}" "${fresh}" "Marked texts missing in ${po}" problems)
    compare_catalogues("${fresh}" "${po}" "Texts of ${po} that nothing marks" problems)
  endforeach()
  set(stored "${LOCALE}/brimlow.pot")
  file(READ "${fresh}" freshText)
  file(READ "${stored}" storedText)
  if(NOT freshText STREQUAL storedText)
    string(APPEND problems
           "${stored} is not the template of today's texts: build the target brimlow_pot\n")
  endif()
  if(problems)
    message(FATAL_ERROR "The translations do not match the marked texts:\n${problems}")
  endif()
else()
  message(FATAL_ERROR "MODE must be extract or check")
endif()
