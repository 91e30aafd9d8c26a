# Third-party libraries, all from Debian's archive (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)

# Bullet's own CMake config is broken on Debian; pkg-config works.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(herogate::bullet INTERFACE IMPORTED)
target_link_libraries(herogate::bullet INTERFACE PkgConfig::BULLET)

# Recast/Detour ship no CMake or pkg-config files.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
    find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(herogate::recast INTERFACE IMPORTED)
target_include_directories(herogate::recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(herogate::recast INTERFACE
    ${RECAST_DetourCrowd_LIBRARY} ${RECAST_DetourTileCache_LIBRARY}
    ${RECAST_Detour_LIBRARY} ${RECAST_Recast_LIBRARY})

if(HEROGATE_DESKTOP)
    find_package(SDL2 CONFIG)
    pkg_check_modules(EPOXY IMPORTED_TARGET epoxy)
    pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
    pkg_check_modules(STB IMPORTED_TARGET stb)
    if(NOT SDL2_FOUND OR NOT EPOXY_FOUND OR NOT IMGUI_FOUND OR NOT STB_FOUND)
        message(WARNING "Desktop libraries missing (run scripts/install-deps.sh); building headless only")
        set(HEROGATE_DESKTOP OFF)
    else()
        add_library(herogate::desktopgl INTERFACE IMPORTED)
        target_link_libraries(herogate::desktopgl INTERFACE
            PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::STB)
    endif()
endif()

find_package(GTest)
find_package(benchmark)
