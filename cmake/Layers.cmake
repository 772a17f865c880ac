# The layers of src/: one folder, one static library, linked only downward. The build (this file) and the
# include check of the test suite (tests/LayerCheck.cmake) both read the levels from here.
#
# A layer may use the layers of lower levels; the layers of one level do not use each other.
set(NODESMITH_LAYERS platform lodmodel database session drawing lodediting import partsfactory objectives shell)
set(NODESMITH_LEVEL_platform 0)
set(NODESMITH_LEVEL_lodmodel 1)
set(NODESMITH_LEVEL_database 2)
set(NODESMITH_LEVEL_session 3)
set(NODESMITH_LEVEL_drawing 4)
set(NODESMITH_LEVEL_lodediting 5)
set(NODESMITH_LEVEL_import 5)
set(NODESMITH_LEVEL_partsfactory 5)
set(NODESMITH_LEVEL_objectives 5)
set(NODESMITH_LEVEL_shell 6)
# The programs stand above every layer.
set(NODESMITH_PROGRAMS cli viewer)
set(NODESMITH_LEVEL_cli 7)
set(NODESMITH_LEVEL_viewer 7)

# The formats library: what the viewer shares with the editor (binary I/O, settings, the header, the LOD
# format and node reader, the texture codec and the palettes the header holds). Its files stay in their
# layers' folders and are compiled once for both.
set(NODESMITH_FORMATS_SOURCES
    platform/BinaryIo.cpp
    platform/FileSystem.cpp
    platform/FolderLock.cpp
    platform/Transaction.cpp
    platform/SettingsStore.cpp
    lodmodel/LodFormat.cpp
    lodmodel/LodModel.cpp
    lodmodel/NodeReader.cpp
    database/DatabaseJournal.cpp
    database/HdrFile.cpp
    database/TextureCodec.cpp
    database/TextureFile.cpp)
# Header-only parts of the seams that the formats' headers use.
set(NODESMITH_FORMATS_EXTRA_HEADERS platform/Ui.h platform/TextFormat.h platform/Result.h)

# Files that belong to Qt's window system rather than to a layer's core: the ui/ folders, the Qt face of
# the platform seams, the image canvas (QtGui) and the editor's main.
function(nodesmith_is_widget_path path out)
  if(path MATCHES "(^|/)ui/" OR path MATCHES "^platform/qt/" OR path MATCHES "^shell/app/"
     OR path MATCHES "^drawing/image/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
