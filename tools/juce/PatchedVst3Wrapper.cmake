# The VST3 wrapper is compiled from a copy of Debian's JUCE 7.0.5 VST3/juce_VST3_Wrapper.cpp, with
# vst3-wrapper.patch applied at configure time to it and to a copy of the juce_VST3Common.h it
# includes (placed beside it); every other JUCE source stays Debian's.
# Include after find_package(JUCE) and before juce_add_plugin.

get_target_property(juce_modules_dir juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(debian_plugin_client "${juce_modules_dir}/juce_audio_plugin_client")
set(debian_vst3_common "${juce_modules_dir}/juce_audio_processors/format_types/juce_VST3Common.h")
set(vst3_wrapper_patch "${CMAKE_CURRENT_LIST_DIR}/vst3-wrapper.patch")
set(patched_folder "${CMAKE_BINARY_DIR}/juce-patched/VST3")
set(patched_wrapper "${patched_folder}/juce_VST3_Wrapper.cpp")
set(patched_files juce_VST3_Wrapper.cpp juce_VST3Common.h)

find_program(PATCH_PROGRAM patch REQUIRED)

# Patched in a scratch folder and copied only when they differ, so that a re-configure does not
# rebuild the wrapper.
set(scratch "${CMAKE_BINARY_DIR}/juce-patched-scratch")
file(REMOVE_RECURSE "${scratch}")
file(COPY "${debian_plugin_client}/VST3/juce_VST3_Wrapper.cpp" "${debian_vst3_common}" DESTINATION "${scratch}/VST3")
execute_process(COMMAND "${PATCH_PROGRAM}" -p1 --forward --batch -i "${vst3_wrapper_patch}"
                WORKING_DIRECTORY "${scratch}"
                RESULT_VARIABLE patch_result
                OUTPUT_VARIABLE patch_output
                ERROR_VARIABLE patch_output)
if(NOT patch_result EQUAL 0)
    message(FATAL_ERROR "${vst3_wrapper_patch} does not apply to Debian's JUCE in ${juce_modules_dir}:\n${patch_output}")
endif()
file(MAKE_DIRECTORY "${patched_folder}")
foreach(patched_file IN LISTS patched_files)
    file(COPY_FILE "${scratch}/VST3/${patched_file}" "${patched_folder}/${patched_file}" ONLY_IF_DIFFERENT)
endforeach()
file(REMOVE_RECURSE "${scratch}")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${vst3_wrapper_patch}" "${debian_plugin_client}/VST3/juce_VST3_Wrapper.cpp" "${debian_vst3_common}")

# The VST3 client's one source only includes the wrapper: compile the patched copy in its place.
get_target_property(vst3_client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
set(debian_vst3_client_source "${debian_plugin_client}/juce_audio_plugin_client_VST3.cpp")
if(NOT debian_vst3_client_source IN_LIST vst3_client_sources)
    message(FATAL_ERROR "JUCE's VST3 client no longer builds ${debian_vst3_client_source}: check the patched wrapper")
endif()
list(REMOVE_ITEM vst3_client_sources "${debian_vst3_client_source}")
list(APPEND vst3_client_sources "${patched_wrapper}")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${vst3_client_sources}")

# Its "../utility/..." includes resolve against Debian's module folder.
set_source_files_properties("${patched_wrapper}" PROPERTIES INCLUDE_DIRECTORIES "${debian_plugin_client}/VST3")
