# Runs inside an install (cmake --install, make install): keeps the record
# that the uninstall target works from.  Included twice:
#
#   INV_INSTALL_STEP begin  before the first file; INV_INSTALL_DIRS lists the
#                           folders the install rules write to, relative to
#                           the prefix.  Notes which of them do not exist yet.
#   INV_INSTALL_STEP end    after the last file; writes the record to
#                           $ENV{INVENTORIUM_INSTALL_RECORD}, or else to
#                           INV_INSTALL_RECORD_DEFAULT.
#
# The record holds one absolute path a line (DESTDIR included): first each
# folder the install created, with a trailing '/', then each file it wrote.
# A folder not yet there has no folders below it either, so everything found
# below a created folder was created too.

set(inv_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(INV_INSTALL_STEP STREQUAL "begin")
  set(INV_CREATED_DIRS "")
  foreach(inv_dir IN LISTS INV_INSTALL_DIRS)
    if(NOT IS_DIRECTORY "${inv_root}/${inv_dir}")
      list(APPEND INV_CREATED_DIRS "${inv_root}/${inv_dir}/")
    endif()
  endforeach()
  return()
endif()

# A package build installs into a staging folder of its own (below
# _CPack_Packages); that install is no install on this machine and must
# not replace the record of one.
if(inv_root MATCHES "/_CPack_Packages/")
  return()
endif()

set(inv_record "$ENV{INVENTORIUM_INSTALL_RECORD}")
if(inv_record STREQUAL "")
  set(inv_record "${INV_INSTALL_RECORD_DEFAULT}")
endif()

set(inv_lines "")
foreach(inv_dir IN LISTS INV_CREATED_DIRS)
  string(APPEND inv_lines "${inv_dir}\n")
endforeach()
foreach(inv_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  string(APPEND inv_lines "$ENV{DESTDIR}${inv_file}\n")
endforeach()
file(WRITE "${inv_record}" "${inv_lines}")
message(STATUS "Install record: ${inv_record}")
