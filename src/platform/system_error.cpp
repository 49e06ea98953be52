/*
 * Turns an errno value into a Polish reason and joins it to what failed. The number comes in as an
 * argument and errno is not read here, so a caller must save it before another call can change it.
 */
#include "platform/system_error.h"

#include "platform/codepage.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string SystemReason(int err) {
  switch (err) {
    case EROFS: return Utf8Bytes(u8"dysk albo katalog jest tylko do odczytu");
    case EACCES:
    case EPERM: return Utf8Bytes(u8"brak uprawnień do zapisu");
    case ENOSPC: return Utf8Bytes(u8"brak miejsca na dysku");
#ifdef EDQUOT
    case EDQUOT: return Utf8Bytes(u8"wyczerpany przydział miejsca na dysku");
#endif
    case EFBIG: return Utf8Bytes(u8"plik przekroczył dozwolony rozmiar");
    case ENOENT: return Utf8Bytes(u8"nie ma takiego pliku ani katalogu");
    case ENOTDIR: return Utf8Bytes(u8"w ścieżce jest plik tam, gdzie powinien być katalog");
    case EISDIR: return Utf8Bytes(u8"pod tą nazwą jest katalog");
    case EEXIST: return Utf8Bytes(u8"plik o tej nazwie już istnieje");
    case ENAMETOOLONG: return Utf8Bytes(u8"za długa nazwa pliku");
    case EIO: return Utf8Bytes(u8"błąd odczytu lub zapisu dysku");
    case EMFILE:
    case ENFILE: return Utf8Bytes(u8"za dużo otwartych plików");
    default: break;
  }
  // The text of strerror is copied into the result at once, as a later call may overwrite its
  // buffer. On Linux, EINVAL gives number 22 with the system's words in brackets.
  return Utf8Bytes(u8"błąd systemu ") + std::to_string(err) + " (" + std::strerror(err) + ")";
}

std::string SystemError(std::string_view what, int err) { return std::string(what) + ": " + SystemReason(err); }

}  // namespace platform
