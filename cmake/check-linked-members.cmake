# cmake -DMAP=... -P check-linked-members.cmake
# Fails when the link map of the Windows program names a member of libstdc++ that the program
# must not carry: std::filesystem (fs_*), the locale machinery (locale_init, *locale-inst) or
# the file streams (fstream-inst). On Windows std::filesystem::path converts through a
# codecvt facet that drags in every facet of std::locale, close to a megabyte in all; the
# program uses FilePath and the platform's file functions instead. With GNU ld the message
# names the object that first asked for the member.

cmake_minimum_required(VERSION 3.25)

if(NOT MAP OR NOT EXISTS "${MAP}")
  message(FATAL_ERROR "no link map to check: '${MAP}'")
endif()
file(READ "${MAP}" map)
# GNU ld lists the archive members it pulled in as "libstdc++.a(member.o)", each followed by the
# line naming the file and symbol it was included for; LLVM's linker names a member's input
# sections as "member.o:(section)", without the archive.
string(REGEX MATCHALL
       "[^\n ]*libstdc\\+\\+\\.a\\((fs_[a-z]+|locale_init|[a-z0-9]*-?w?locale-inst|fstream-inst)\\.o\\)\n[^\n]*"
       found "${map}")
string(REGEX MATCHALL
       "[ \t](fs_[a-z]+|locale_init|[a-z0-9]*-?w?locale-inst|fstream-inst)\\.o:\\([^\n]*"
       found_lld "${map}")
list(APPEND found ${found_lld})
if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "the program links parts of libstdc++ it must not carry:\n${text}")
endif()
message(STATUS "no std::filesystem, std::locale or file stream members linked")
