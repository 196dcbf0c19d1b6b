# Third-party libraries: SQLite (compiled here from the amalgamation), Mini-XML and libzip (static
# builds from the cache), GoogleTest from the sources of Debian's googletest package.
if(MINGW_TRIPLE STREQUAL "x86_64-w64-mingw32")
  set(DEPS_TARGET win64)
else()
  set(DEPS_TARGET win32)
endif()

set(SQLITE_DIR ${DEPS_CACHE}/sqlite-3.40.1)
set(MXML_DIR ${DEPS_CACHE}/mxml-3.3.1-${DEPS_TARGET})
set(LIBZIP_DIR ${DEPS_CACHE}/libzip-1.7.3-${DEPS_TARGET})
foreach(f ${SQLITE_DIR}/sqlite3.c ${MXML_DIR}/lib/libmxml.a ${LIBZIP_DIR}/lib/libzip.a)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "Missing ${f}: run tools/install-deps first")
  endif()
endforeach()

# SQLite as the point-of-sale product builds it: its own file signature and the "crypt"
# scrambling layer registered by sqlite3_initialize (the layer is compiled into the library).
add_library(sqlite3 STATIC ${SQLITE_DIR}/sqlite3.c ${PROJECT_SOURCE_DIR}/recupera/scrambling/crypt_vfs.cpp)
target_include_directories(sqlite3 SYSTEM PUBLIC ${SQLITE_DIR})
target_include_directories(sqlite3 PUBLIC ${PROJECT_SOURCE_DIR}/recupera/scrambling)
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=1
  "SQLITE_FILE_HEADER=\"EL MIRVO   (MR)\""
  SQLITE_EXTRA_INIT=sqlite3_register_vfscrypt)
set_source_files_properties(${PROJECT_SOURCE_DIR}/recupera/scrambling/crypt_vfs.cpp PROPERTIES
  COMPILE_OPTIONS "-Wall;-Wextra;-Wno-unused-parameter")

add_library(mxml STATIC IMPORTED GLOBAL)
set_target_properties(mxml PROPERTIES IMPORTED_LOCATION ${MXML_DIR}/lib/libmxml.a
                                      INTERFACE_INCLUDE_DIRECTORIES ${MXML_DIR}/include)

find_library(ZLIB_MINGW NAMES libz.a z REQUIRED)
add_library(libzip STATIC IMPORTED GLOBAL)
set_target_properties(libzip PROPERTIES IMPORTED_LOCATION ${LIBZIP_DIR}/lib/libzip.a
                                        INTERFACE_INCLUDE_DIRECTORIES ${LIBZIP_DIR}/include
                                        INTERFACE_COMPILE_DEFINITIONS ZIP_STATIC
                                        INTERFACE_LINK_LIBRARIES "${ZLIB_MINGW};bcrypt;advapi32")

if(BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
