
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/engine/core/Component.cpp" "engine/core/CMakeFiles/tv_core.dir/Component.cpp.o" "gcc" "engine/core/CMakeFiles/tv_core.dir/Component.cpp.o.d"
  "/work/main/engine/core/GameObject.cpp" "engine/core/CMakeFiles/tv_core.dir/GameObject.cpp.o" "gcc" "engine/core/CMakeFiles/tv_core.dir/GameObject.cpp.o.d"
  "/work/main/engine/core/Random.cpp" "engine/core/CMakeFiles/tv_core.dir/Random.cpp.o" "gcc" "engine/core/CMakeFiles/tv_core.dir/Random.cpp.o.d"
  "/work/main/engine/core/Runtime.cpp" "engine/core/CMakeFiles/tv_core.dir/Runtime.cpp.o" "gcc" "engine/core/CMakeFiles/tv_core.dir/Runtime.cpp.o.d"
  "/work/main/engine/core/Scene.cpp" "engine/core/CMakeFiles/tv_core.dir/Scene.cpp.o" "gcc" "engine/core/CMakeFiles/tv_core.dir/Scene.cpp.o.d"
  "/work/main/engine/core/Templates.cpp" "engine/core/CMakeFiles/tv_core.dir/Templates.cpp.o" "gcc" "engine/core/CMakeFiles/tv_core.dir/Templates.cpp.o.d"
  "/work/main/engine/core/Time.cpp" "engine/core/CMakeFiles/tv_core.dir/Time.cpp.o" "gcc" "engine/core/CMakeFiles/tv_core.dir/Time.cpp.o.d"
  "/work/main/engine/core/Transform.cpp" "engine/core/CMakeFiles/tv_core.dir/Transform.cpp.o" "gcc" "engine/core/CMakeFiles/tv_core.dir/Transform.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/engine/core/CMakeFiles/tv_log.dir/DependInfo.cmake"
  "/work/main/build/engine/math/CMakeFiles/tv_math.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
