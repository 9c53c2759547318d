# Each library gets an include root of its own in the build tree that holds
# links to its public headers only, under the spelling its users write
# ("platform/x.h", "platform/desktop/x.h", "framework/x.h", "game/x.h"). A
# target sees the roots of what it links and no more, so game/ cannot reach
# a backend's header even by accident.
#
# brackenfold_public_headers(<target> <prefix>) exposes the headers directly
# in ${PROJECT_SOURCE_DIR}/<prefix> (not those of its subdirectories); a
# header added there shows up at the next build.
function(brackenfold_public_headers target prefix)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${prefix})
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${prefix}/*.h)
  foreach(header IN LISTS headers)
    cmake_path(GET header FILENAME name)
    file(CREATE_LINK ${header} ${root}/${prefix}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
