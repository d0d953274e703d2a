# Compile options shared by every target of the project: link tolbrin_common and nothing else.
add_library(tolbrin_common INTERFACE)
target_compile_features(tolbrin_common INTERFACE cxx_std_20)
target_compile_options(tolbrin_common INTERFACE -Wall -Wextra)
target_compile_definitions(tolbrin_common INTERFACE
    QT_USE_QSTRINGBUILDER
    QT_MESSAGELOGCONTEXT
    QT_NO_FOREACH
    QT_DISABLE_DEPRECATED_BEFORE=0x060000)

# The program's own code names every text's encoding (QStringLiteral, QLatin1String, fromUtf8),
# so no byte string becomes a QString by accident. Tests and benchmarks spell their fixtures as
# plain literals; they link tolbrin_common only.
add_library(tolbrin_strict INTERFACE)
target_compile_definitions(tolbrin_strict INTERFACE QT_NO_CAST_FROM_ASCII)

option(TOLBRIN_WERROR "Treat warnings as errors" OFF)
if(TOLBRIN_WERROR)
    target_compile_options(tolbrin_common INTERFACE -Werror)
endif()

option(TOLBRIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TOLBRIN_SANITIZE)
    target_compile_options(tolbrin_common INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(tolbrin_common INTERFACE -fsanitize=address,undefined)
endif()

option(TOLBRIN_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(TOLBRIN_SANITIZE_THREAD)
    if(TOLBRIN_SANITIZE)
        message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
    endif()
    target_compile_options(tolbrin_common INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(tolbrin_common INTERFACE -fsanitize=thread)
endif()

# libFuzzer targets (tests/fuzz) with clang: the project's code carries the fuzzer's coverage
# and both sanitizers; each target then links libFuzzer's own main. Only the core library and
# the targets are built.
option(TOLBRIN_BUILD_FUZZERS "Build the libFuzzer targets only (clang)" OFF)
if(TOLBRIN_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    if(TOLBRIN_SANITIZE OR TOLBRIN_SANITIZE_THREAD)
        message(FATAL_ERROR "The fuzz build brings its own sanitizers")
    endif()
    target_compile_options(tolbrin_common INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    target_link_options(tolbrin_common INTERFACE -fsanitize=address,undefined)
endif()

# Precompiled headers: the Qt and standard headers that nearly every file includes are parsed
# once per library, and once for all test programs, instead of once per file. The fuzz build
# goes without them, so it also shows that every file includes what it uses.
if(TOLBRIN_BUILD_FUZZERS)
    set(TOLBRIN_PRECOMPILE_HEADERS_DEFAULT OFF)
else()
    set(TOLBRIN_PRECOMPILE_HEADERS_DEFAULT ON)
endif()
option(TOLBRIN_PRECOMPILE_HEADERS "Precompile the common Qt headers" ${TOLBRIN_PRECOMPILE_HEADERS_DEFAULT})
set(TOLBRIN_PCH_CORE
    <algorithm> <atomic> <functional> <memory> <optional> <utility>
    <QByteArray> <QCoreApplication> <QDateTime> <QDeadlineTimer> <QDir> <QFile> <QFileInfo>
    <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QMutex> <QObject> <QPointer>
    <QProcess> <QRegularExpression> <QSet> <QString> <QStringList> <QThread> <QTimer> <QUrl>
    <QVariantMap>)
set(TOLBRIN_PCH_WIDGETS
    <QApplication> <QCheckBox> <QComboBox> <QFrame> <QHBoxLayout> <QLabel> <QLineEdit>
    <QMessageBox> <QPushButton> <QVBoxLayout> <QWidget>)
set(TOLBRIN_PCH_TESTS <QSignalSpy> <QTemporaryDir> <QTest>)

# tolbrin_precompile(<target> <header>...): the target's own precompiled headers.
function(tolbrin_precompile target)
    if(TOLBRIN_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# tolbrin_reuse_precompiled(<target> <from>): a target compiled with the same definitions and
# options as <from> reuses its precompiled headers.
function(tolbrin_reuse_precompiled target from)
    if(TOLBRIN_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()
