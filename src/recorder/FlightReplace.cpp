// A flight file written anew beside the one it replaces, and renamed over
// it once its first part is there: the file under the flight's name is
// always one whole flight file, the old or the new. Where that cannot be
// done, the new is written over the old in place rather than lost.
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
  // The file replaced, open, to write the new over if it cannot take its
  // place; and what was written beside, to write there then.
  Descriptor old;
  std::string written;

  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  // Never put in place: the hidden file goes, unless something else has
  // taken its name meanwhile.
  ~Replacement() { dropHidden(); }
  void dropHidden() {
    struct stat named {};
    if (dir && ::fstatat(dir.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == dev && named.st_ino == ino)
      ::unlinkat(dir.get(), name.c_str(), 0);
    dir.reset();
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
  r->target = path.filename().string();
  r->targetPath = path;
  r->syncEachLine = options.syncEachLine;
  r->old = Descriptor(::fcntl(current.fd_.get(), F_DUPFD_CLOEXEC, 3));
  // The flight goes over the old file then, from its header on.
  const auto inPlace = [&w, &r, &header](const std::string& why) {
    w.replacement_ = std::move(r);
    if (w.rewriteInPlace(why)) w.writeHeader(header, -1, "");
    return std::move(w);
  };
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  r->dir = openHigh(AT_FDCWD, parent.c_str(), O_RDONLY | O_DIRECTORY);
  if (!r->dir) return inPlace("its directory could not be opened (" + errnoText(errno) + ")");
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
  if (err != 0) return inPlace("no file could be made beside it (" + errnoText(err) + ")");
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

int FlightWriter::writeBeside(std::string_view bytes) {
  const int err = flightsim::writeAll(fd_.get(), bytes);
  replacement_->written.append(bytes);
  if (err == 0) return 0;
  return rewriteInPlace("writing the file beside it failed (" + errnoText(err) + ")") ? 0 : err;
}

bool FlightWriter::rewriteInPlace(const std::string& why) {
  const std::unique_ptr<Replacement> r = std::move(replacement_);
  fd_.reset();
  // On a full disk what it took is wanted for the rewrite.
  r->dropHidden();
  path_ = r->targetPath;
  options_.syncEachLine = r->syncEachLine;
  // The old flight goes first: a file that holds a beginning of the new
  // reads as a flight cut short, one that mixes the two would not read.
  int err = EBADF;
  if (r->old) {
    err = ::ftruncate(r->old.get(), 0) == 0 && ::lseek(r->old.get(), 0, SEEK_SET) == 0 ? 0 : errno;
    if (err == 0) err = flightsim::writeAll(r->old.get(), r->written);
    if (err == 0 && r->syncEachLine && ::fdatasync(r->old.get()) != 0 && errno != EINVAL)
      err = errno;
  }
  if (err != 0) {
    turnOff("the recording of this flight stopped at " + shown(path_) + ": " + why +
            ", nor could it be written again in place (" + errnoText(err) + ")");
    return false;
  }
  fd_ = std::move(r->old);
  note(shown(path_) + " holds this flight, written again in its place since " + why);
  return true;
}

void FlightWriter::takePlace() {
  if (!replacement_ || !recording()) return;
  Replacement& r = *replacement_;
  if (::fdatasync(fd_.get()) != 0 && errno != EINVAL) {
    rewriteInPlace("writing the file beside it failed (" + errnoText(errno) + ")");
    return;
  }
  if (::renameat(r.dir.get(), r.name.c_str(), r.dir.get(), r.target.c_str()) != 0) {
    rewriteInPlace("the file beside it could not be renamed over it (" + errnoText(errno) + ")");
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
