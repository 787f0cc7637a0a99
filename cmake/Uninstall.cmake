# cmake -DRECORD=FILE -P Uninstall.cmake
# Removes what one install put in place, as its record lists it (see
# InstallRecord.cmake): every file it wrote, then every folder it created,
# once that folder is empty.  Files that were there before the install, or
# were put there since, stay, and so do their folders.  The environment
# variable INVENTORIUM_INSTALL_RECORD, when set, names the record instead.

if(NOT "$ENV{INVENTORIUM_INSTALL_RECORD}" STREQUAL "")
  set(RECORD "$ENV{INVENTORIUM_INSTALL_RECORD}")
endif()
if(NOT EXISTS "${RECORD}")
  message(FATAL_ERROR "No install to remove: ${RECORD} does not exist")
endif()

file(STRINGS "${RECORD}" entries)
set(dirs "")
foreach(entry IN LISTS entries)
  if(entry MATCHES "/$")
    string(REGEX REPLACE "/+$" "" entry "${entry}")
    list(APPEND dirs "${entry}")
  elseif(EXISTS "${entry}" OR IS_SYMLINK "${entry}")
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
      message(WARNING "Not removing ${entry}: a folder where a file was installed")
    else()
      message(STATUS "Removing: ${entry}")
      file(REMOVE "${entry}")
    endif()
  endif()
endforeach()

# rmdir removes a folder only when it is empty.
function(remove_if_empty dir)
  execute_process(COMMAND rmdir "${dir}" RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed)
    message(STATUS "Removing folder: ${dir}")
  endif()
endfunction()

# Deepest first, so that a folder is empty once the folders below it are
# gone: in reverse sorted order every folder comes before its parent.
list(SORT dirs)
list(REVERSE dirs)
foreach(dir IN LISTS dirs)
  if(NOT IS_DIRECTORY "${dir}" OR IS_SYMLINK "${dir}")
    continue()
  endif()
  file(GLOB_RECURSE below LIST_DIRECTORIES true "${dir}/*")
  set(subdirs "")
  foreach(path IN LISTS below)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
      list(APPEND subdirs "${path}")
    endif()
  endforeach()
  list(SORT subdirs)
  list(REVERSE subdirs)
  foreach(sub IN LISTS subdirs)
    remove_if_empty("${sub}")
  endforeach()
  remove_if_empty("${dir}")
endforeach()

file(REMOVE "${RECORD}")
