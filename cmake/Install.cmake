# Installation (cmake --install, make install PREFIX=...) and the Debian
# package (make deb).
#
# Layout under the prefix:
#   lib/ecr-toolkit/    the programs, Arvodll.so and Convra.ini side by side, as
#                       in build/bin: every program finds its neighbours and the
#                       settings file beside itself
#   bin/                a relative link to each program
#   share/ecr-toolkit/  the shipped English captions (Cap/) and the two pictures,
#                       copied into a user's working folder on the first start
#   share/man/man1, share/doc/ecr-toolkit, the desktop entry, the AppStream
#   metadata, the icons, and the udev rule for the register's USB adapter.
#
# A new program needs one line in the list of programs below.

set(ECR_PACKAGE ecr-toolkit)
set(ECR_VERSION 1.0.0)
set(ECR_APP_ID io.github.ecrtoolkit.EcrTillora)
set(ECR_PACKAGE_PREFIX /usr)
set(ECR_PROGRAM_DIR lib/${ECR_PACKAGE})
set(ECR_SHARE_DIR share/${ECR_PACKAGE})
set(ECR_DOC_DIR share/doc/${ECR_PACKAGE})
set(ECR_PACKAGING_SOURCE ${PROJECT_SOURCE_DIR}/packaging)
# Files made at build time for the installation.
set(ECR_STAGE ${CMAKE_BINARY_DIR}/packaging)

find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

add_custom_target(ecr_install_files ALL)

# ecr_stage_files(<name> "<files>" DEPENDS ... COMMAND ...): files made at
# build time for the installation, as add_custom_command makes them.
function(ecr_stage_files name outputs)
  foreach(output ${outputs})
    get_filename_component(folder ${output} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
  endforeach()
  add_custom_command(OUTPUT ${outputs} ${ARGN} VERBATIM)
  add_custom_target(ecr_stage_${name} DEPENDS ${outputs})
  add_dependencies(ecr_install_files ecr_stage_${name})
endfunction()

# ecr_install_program(<target> <one-line summary for the manual page>)
# Installs the program into the program folder, links it from bin/ and
# installs a manual page made from its --help. A target that is not built in
# this configuration is passed over.
function(ecr_install_program target summary)
  if(NOT TARGET ${target})
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${ECR_PROGRAM_DIR})

  file(MAKE_DIRECTORY ${ECR_STAGE}/bin)
  file(CREATE_LINK ../${ECR_PROGRAM_DIR}/${target} ${ECR_STAGE}/bin/${target} SYMBOLIC)
  install(FILES ${ECR_STAGE}/bin/${target} DESTINATION bin)

  set(page ${ECR_STAGE}/man/${target}.1)
  ecr_stage_files(${target}_manpage "${page}.gz"
    COMMAND ${HELP2MAN} --no-info "--version-string=${target} ${ECR_VERSION}" --name=${summary}
            --output=${page}
            "${ECR_PACKAGING_SOURCE}/program-help.sh $<TARGET_FILE:${target}> ${ECR_PACKAGE_PREFIX}/${ECR_PROGRAM_DIR}"
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${target} ${ECR_PACKAGING_SOURCE}/program-help.sh)
  install(FILES ${page}.gz DESTINATION share/man/man1)
  set_property(GLOBAL APPEND PROPERTY ECR_INSTALLED_PROGRAMS ${target})
endfunction()

# --- The programs --------------------------------------------------------
ecr_install_program(EcrTillora "program an electronic cash register and collect its sales reports")
ecr_install_program(Sendrix "move one file between a data folder and the cash register")
ecr_install_program(Convra "convert the cash register's report files into CSV files")
ecr_install_program(Pictra "turn a picture into a cash register logo file")
ecr_install_program(ecrtool "read and change the register files of a data folder")
ecr_install_program(ecrsim "simulate a cash register on a pseudo-terminal")
ecr_install_program(ecrdemo "write the register files of a demo shop into a data folder")
ecr_install_program(Keyvane "show and print the legends of the cash register's keys")
ecr_install_program(ecrsales "import the cash register's reports into a sales database and sum them up")

install(TARGETS Varkel LIBRARY DESTINATION ${ECR_PROGRAM_DIR})

# Convra reads the model library and the caption folder from Convra.ini
# beside itself; the installed one names the installed files, with the prefix
# known only when installing.
configure_file(${PROJECT_SOURCE_DIR}/cmake/InstallSettings.cmake.in ${ECR_STAGE}/InstallSettings.cmake @ONLY)
install(SCRIPT ${ECR_STAGE}/InstallSettings.cmake)

# --- Shared files: captions and pictures ---------------------------------
set(caption ${ECR_STAGE}/Cap/ARVODLL_ENG.Cap)
set(caption_text ${PROJECT_SOURCE_DIR}/scripts/demo/ARVODLL_ENG.Cap.txt)
ecr_stage_files(caption "${caption}"
  DEPENDS ${caption_text} ${PROJECT_SOURCE_DIR}/scripts/make-caption.sh
  COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/make-caption.sh ${caption_text} ${caption})
install(FILES ${caption} DESTINATION ${ECR_SHARE_DIR}/Cap)

if(TARGET ecrdemoart)
  set(pictures ${ECR_STAGE}/pictures/Ecr.bmp ${ECR_STAGE}/pictures/Arvo.bmp)
  ecr_stage_files(pictures "${pictures}"
    COMMAND ecrdemoart ${ECR_STAGE}/pictures
    DEPENDS ecrdemoart)
  install(FILES ${pictures} DESTINATION ${ECR_SHARE_DIR})
endif()

# --- Desktop integration -------------------------------------------------
install(FILES ${ECR_PACKAGING_SOURCE}/${ECR_APP_ID}.desktop DESTINATION share/applications)

get_property(programs GLOBAL PROPERTY ECR_INSTALLED_PROGRAMS)
list(TRANSFORM programs REPLACE "(.+)" "    <binary>\\1</binary>" OUTPUT_VARIABLE binaries)
list(JOIN binaries "\n" ECR_METAINFO_BINARIES)
configure_file(${ECR_PACKAGING_SOURCE}/${ECR_APP_ID}.metainfo.xml.in ${ECR_STAGE}/${ECR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ECR_STAGE}/${ECR_APP_ID}.metainfo.xml DESTINATION share/metainfo)

set(icon ${ECR_PACKAGING_SOURCE}/ecr-toolkit.svg)
install(FILES ${icon} DESTINATION share/icons/hicolor/scalable/apps RENAME ${ECR_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${ECR_STAGE}/icons/${size}/${ECR_APP_ID}.png)
  ecr_stage_files(icon_${size} "${png}" DEPENDS ${icon}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${icon})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# --- Documents -----------------------------------------------------------
set(changelog ${ECR_STAGE}/changelog.gz)
ecr_stage_files(changelog "${changelog}" DEPENDS ${ECR_PACKAGING_SOURCE}/changelog
  COMMAND ${CMAKE_COMMAND} -E copy ${ECR_PACKAGING_SOURCE}/changelog ${ECR_STAGE}/changelog
  COMMAND ${GZIP} -9nf ${ECR_STAGE}/changelog)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${ECR_PACKAGING_SOURCE}/copyright ${changelog}
        DESTINATION ${ECR_DOC_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/InstallPackage.cmake)

# The tests of the installation and the package, which need the install rules above.
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
