# Third-party libraries: SQLite (its amalgamation, compiled in recupera/scrambling); for the test
# build only, Mini-XML and libzip (static builds from the cache) and GoogleTest from the sources of
# Debian's googletest package.
if(MINGW_TRIPLE STREQUAL "x86_64-w64-mingw32")
  set(DEPS_TARGET win64)
else()
  set(DEPS_TARGET win32)
endif()

set(SQLITE_DIR ${DEPS_CACHE}/sqlite-3.40.1)
if(NOT EXISTS ${SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "Missing ${SQLITE_DIR}/sqlite3.c: run tools/install-deps first")
endif()

# SQLite itself is compiled with the "crypt" layer in recupera/scrambling (target sqlite3).

# Mini-XML and libzip serve only the tests and the stand-in archiver: the release build has neither.
if(BUILD_TESTS)
  set(MXML_DIR ${DEPS_CACHE}/mxml-3.3.1-${DEPS_TARGET})
  set(LIBZIP_DIR ${DEPS_CACHE}/libzip-1.7.3-${DEPS_TARGET})
  foreach(f ${MXML_DIR}/lib/libmxml.a ${LIBZIP_DIR}/lib/libzip.a)
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "Missing ${f}: run tools/install-deps first")
    endif()
  endforeach()

  add_library(mxml STATIC IMPORTED GLOBAL)
  set_target_properties(mxml PROPERTIES IMPORTED_LOCATION ${MXML_DIR}/lib/libmxml.a
                                        INTERFACE_INCLUDE_DIRECTORIES ${MXML_DIR}/include)

  find_library(ZLIB_MINGW NAMES libz.a z REQUIRED)
  add_library(libzip STATIC IMPORTED GLOBAL)
  set_target_properties(libzip PROPERTIES IMPORTED_LOCATION ${LIBZIP_DIR}/lib/libzip.a
                                          INTERFACE_INCLUDE_DIRECTORIES ${LIBZIP_DIR}/include
                                          INTERFACE_COMPILE_DEFINITIONS ZIP_STATIC
                                          INTERFACE_LINK_LIBRARIES "${ZLIB_MINGW};bcrypt;advapi32")

  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
