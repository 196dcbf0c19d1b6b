# Helpers shared by every program of the system.

# Compiler settings of our own code: warnings on, UTF-8 sources, Windows-1252 texts in the programs.
function(opciones_sistema target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wno-unused-parameter
    -finput-charset=UTF-8 -fexec-charset=CP1252)
  target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)
endfunction()

# The supported-OS block that lets a program see the true version numbers (Vista to 10).
set(COMPAT_WINDOWS_10 [=[  <compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">
    <application>
      <supportedOS Id="{e2011457-1546-43c5-a5fe-008deee3d3f0}"/>
      <supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>
      <supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>
      <supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>
      <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
    </application>
  </compatibility>
]=])

# programa(NAME SOURCES... [VERSION v] [DESCRIPTION text] [COMPAT text] [DLL] [ARCHIVO file]
# [ENTREGABLE]): a program (or DLL) of the system with its version record (the project's version
# and the file name as FileDescription unless given) and its asInvoker manifest, landing in
# <build>/bin. The file is named after the target unless ARCHIVO names it (without extension).
# ENTREGABLE marks one of the programs shipped to the stores: it goes into the release package,
# and the package check and the version-record test take it from the list `entregables` makes.
function(programa name)
  cmake_parse_arguments(P "DLL;ENTREGABLE" "VERSION;COMPAT;DESCRIPTION;ARCHIVO" "SOURCES;LIBS" ${ARGN})
  if(NOT P_VERSION)
    set(P_VERSION ${PROJECT_VERSION}.0)
  endif()
  if(NOT P_ARCHIVO)
    set(P_ARCHIVO ${name})
  endif()
  set(PROG_NAME ${P_ARCHIVO})
  set(PROG_DESCRIPTION "${P_ARCHIVO}.exe")
  if(P_DESCRIPTION)
    set(PROG_DESCRIPTION "${P_DESCRIPTION}")
  endif()
  set(PROG_VERSION ${P_VERSION})
  string(REPLACE "." "," PROG_VERSION_COMMAS ${P_VERSION})
  set(PROG_COMPAT "${P_COMPAT}")
  set(PROG_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
  if(P_DLL)
    set(PROG_FILETYPE VFT_DLL)
  else()
    set(PROG_FILETYPE VFT_APP)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/manifest.xml.in ${PROG_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc @ONLY)
  if(P_DLL)
    add_library(${name} SHARED ${P_SOURCES} ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc)
    set_target_properties(${name} PROPERTIES PREFIX "")
  else()
    add_executable(${name} ${P_SOURCES} ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc)
  endif()
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${P_ARCHIVO})
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc APPEND PROPERTY OBJECT_DEPENDS ${PROG_MANIFEST})
  opciones_sistema(${name})
  if(P_LIBS)
    target_link_libraries(${name} PRIVATE ${P_LIBS})
  endif()
  if(P_ENTREGABLE)
    install(TARGETS ${name} RUNTIME DESTINATION .)
    if(P_COMPAT)
      set(compat 1)
    else()
      set(compat 0)
    endif()
    set_property(GLOBAL APPEND PROPERTY ENTREGABLES "${name}|${P_VERSION}|${PROG_DESCRIPTION}|${compat}")
  endif()
endfunction()

# entregables(): writes the list of shipped programs, one "name|version|description|compat" line
# each (compat 1: its manifest declares the supported Windows versions), to
# <build>/entregables.txt, and sets ENTREGABLES (those lines) and ENTREGABLES_NOMBRES (the names)
# in the caller. Call it once every program has been declared.
function(entregables)
  get_property(lista GLOBAL PROPERTY ENTREGABLES)
  set(nombres "")
  set(texto "")
  foreach(e ${lista})
    string(REPLACE "|" ";" campos "${e}")
    list(GET campos 0 n)
    list(APPEND nombres ${n})
    string(APPEND texto "${e}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/entregables.txt "${texto}")
  set(ENTREGABLES "${lista}" PARENT_SCOPE)
  set(ENTREGABLES_NOMBRES "${nombres}" PARENT_SCOPE)
endfunction()

# Adds every subdirectory of the current one that has a CMakeLists.txt (one part each).
function(agrega_subdirectorios)
  file(GLOB partes LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(d ${partes})
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
