// The dictionary archive, carried as read-only data of the executable.
// HARVEL_DICT_ARCHIVE_PATH is the quoted path of the built archive; the
// build relinks whenever that file changes.
#ifndef HARVEL_DICT_ARCHIVE_PATH
#error "HARVEL_DICT_ARCHIVE_PATH must name the dictionary archive"
#endif

  .section .rodata.harvel_dictionary_archive, "a", @progbits
  .balign 16
  .globl harvel_dictionary_archive_begin
  .hidden harvel_dictionary_archive_begin
  .type harvel_dictionary_archive_begin, @object
harvel_dictionary_archive_begin:
  .incbin HARVEL_DICT_ARCHIVE_PATH
  .size harvel_dictionary_archive_begin, . - harvel_dictionary_archive_begin
  .globl harvel_dictionary_archive_end
  .hidden harvel_dictionary_archive_end
harvel_dictionary_archive_end:

// Data only: the stack stays non-executable.
  .section .note.GNU-stack, "", @progbits
