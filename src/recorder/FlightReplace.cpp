// A flight file written anew beside the one it replaces, and renamed over
// it once its first part is there: the file under the flight's name is
// always one whole flight file, the old or the new.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "posix/Printable.h"
#include "recorder/FlightWriter.h"

namespace flightsim {

struct FlightWriter::Replacement {
  Descriptor dir;
  std::string name;  // the hidden name written under meanwhile
  std::string target;
  std::filesystem::path targetPath;
  bool syncEachLine = true;
  dev_t dev = 0;
  ino_t ino = 0;

  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  // Never put in place: the hidden file goes, unless something else has
  // taken its name meanwhile.
  ~Replacement() {
    struct stat named {};
    if (dir && ::fstatat(dir.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == dev && named.st_ino == ino)
      ::unlinkat(dir.get(), name.c_str(), 0);
  }
};

FlightWriter::FlightWriter() = default;
FlightWriter::FlightWriter(FlightWriter&&) noexcept = default;
FlightWriter& FlightWriter::operator=(FlightWriter&&) noexcept = default;
FlightWriter::~FlightWriter() = default;

FlightWriter FlightWriter::replacing(const FlightWriter& current, const FlightHeader& header) {
  const std::filesystem::path& path = current.path_;
  const WriterOptions options = current.options_;
  FlightWriter w;
  // Nothing recorded, nothing to replace.
  if (!current.recording()) return w;
  w.options_ = options;
  w.path_ = path;
  if (!w.checkHeader(header)) return w;
  auto r = std::make_unique<Replacement>();
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  r->dir = openHigh(AT_FDCWD, parent.c_str(), O_RDONLY | O_DIRECTORY);
  if (!r->dir) {
    w.turnOff("the recording of this flight stopped: cannot open the directory " + shown(parent) +
              ": " + errnoText(errno));
    return w;
  }
  r->target = path.filename().string();
  r->targetPath = path;
  r->syncEachLine = options.syncEachLine;
  // Names beginning with a dot are no flights to the logbook.
  constexpr int attempts = 100;
  int err = EEXIST;
  for (int attempt = 1; attempt <= attempts && err == EEXIST; ++attempt) {
    r->name = "." + r->target + ".new";
    if (attempt > 1) r->name += std::to_string(attempt);
    Descriptor fd =
        openHigh(r->dir.get(), r->name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0600);
    err = fd ? 0 : errno;
    w.fd_ = std::move(fd);
  }
  if (err != 0) {
    w.turnOff("the recording of this flight stopped: cannot make a file beside " + shown(path) +
              ": " + errnoText(err));
    return w;
  }
  struct stat ours {};
  if (::fstat(w.fd_.get(), &ours) == 0) {
    r->dev = ours.st_dev;
    r->ino = ours.st_ino;
  }
  w.path_ = parent / r->name;
  // Durable once, as a whole, when it takes its place.
  w.options_.syncEachLine = false;
  const int dirFd = r->dir.get();
  const std::string name = r->name;
  w.replacement_ = std::move(r);
  w.writeHeader(header, dirFd, name.c_str());
  return w;
}

void FlightWriter::takePlace() {
  if (!replacement_ || !recording()) return;
  Replacement& r = *replacement_;
  if (::fdatasync(fd_.get()) != 0 && errno != EINVAL) {
    turnOff("the recording of this flight stopped: writing " + shown(path_) +
            " failed: " + errnoText(errno));
    replacement_.reset();
    return;
  }
  if (::renameat(r.dir.get(), r.name.c_str(), r.dir.get(), r.target.c_str()) != 0) {
    turnOff("the recording of this flight stopped: cannot put " + shown(path_) + " in place of " +
            shown(r.targetPath) + ": " + errnoText(errno));
    replacement_.reset();
    return;
  }
  ::fsync(r.dir.get());
  path_ = r.targetPath;
  options_.syncEachLine = r.syncEachLine;
  // Its name is the flight's now: nothing to take away.
  r.dir.reset();
  replacement_.reset();
}

}  // namespace flightsim
