# The package's documents, compressed as Debian keeps them (gzip -9n: best compression, no
# name or time stamp, so the same sources give the same bytes):
#   share/doc/triviada/copyright     the licence in Debian's machine-readable format, as is
#   share/doc/triviada/changelog.gz  debian/changelog
#   share/man/[ru/]man1/*.1.gz       the manual pages of man/ (English) and man/ru/ (Russian)
# Building the program builds them too, so any built tree can be packaged.

set(triviada_doc_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging-docs)
set(triviada_gzipped)

# Compresses <source> into <output> under the build folder's packaging-docs.
function(triviada_gzip source output)
    set(target ${triviada_doc_dir}/${output})
    get_filename_component(folder ${target} DIRECTORY)
    add_custom_command(OUTPUT ${target}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND gzip -9n -c ${source} > ${target}
        DEPENDS ${source}
        VERBATIM)
    set(triviada_gzipped ${triviada_gzipped} ${target} PARENT_SCOPE)
endfunction()

set(triviada_doc_install ${CMAKE_INSTALL_DATADIR}/doc/triviada)
triviada_gzip(${CMAKE_CURRENT_LIST_DIR}/debian/changelog changelog.gz)
install(FILES ${triviada_doc_dir}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
    DESTINATION ${triviada_doc_install})

foreach(language "" "ru/")
    foreach(page triviada triviada-start)
        triviada_gzip(${CMAKE_CURRENT_LIST_DIR}/man/${language}${page}.1
            man/${language}man1/${page}.1.gz)
        install(FILES ${triviada_doc_dir}/man/${language}man1/${page}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}man1)
    endforeach()
endforeach()

add_custom_target(triviada_documents ALL DEPENDS ${triviada_gzipped})
add_dependencies(triviada triviada_documents)
