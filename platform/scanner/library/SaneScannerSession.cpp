// The scanning library: SANE behind the program's scanner interface.
#include "platform/scanner/library/SaneScannerSession.h"

#include <QDir>
#include <QFileInfo>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/scanner/library/SaneSourceChoice.h"
#include "platform/scanner/library/ScannedPageFile.h"

namespace {

// Upper bound of one read; the cancel check runs once per read, so this also limits how much
// arrives between two checks.
constexpr int kReadChunk = 64 * 1024;
// Stands in when the settings carry no positive resolution.
constexpr int kJpegDefaultDpi = 300;

// SANE is initialised once for the whole process and ended with its last user.
class SaneUsers {
public:
    // The lock is held through sane_init, so a second thread cannot count itself in before SANE is
    // ready. A failed start leaves the count at zero, and the next session tries again.
    static bool Acquire() {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Count() == 0 && sane_init(nullptr, nullptr) != SANE_STATUS_GOOD)
            return false;
        ++Count();
        return true;
    }
    // Must be paired with an Acquire that returned true. Handles have to be closed before this,
    // since sane_exit ends the use of all of them.
    static void Release() {
        std::lock_guard<std::mutex> lock(Mutex());
        if (Count() > 0 && --Count() == 0)
            sane_exit();
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static int& Count() {
        static int count = 0;
        return count;
    }
};

// The names of the scanners found, asked by one thread at a time: a probe abandoned by its
// dialog may still be inside the library when the next one starts.
bool ListDevices(QStringList& names) {
    // The lock covers the copying too: SANE keeps the returned list valid only until the next
    // sane_get_devices call.
    static std::mutex asking;
    std::lock_guard<std::mutex> lock(asking);
    const SANE_Device** devices = nullptr;
    // SANE_TRUE asks for local devices only, those attached to this machine.
    if (sane_get_devices(&devices, SANE_TRUE) != SANE_STATUS_GOOD || !devices)
        return false;
    for (const SANE_Device** d = devices; *d; ++d)
        names << QString::fromUtf8((*d)->name);
    // An empty list counts as failure, so callers may take first() after a true result.
    return !names.isEmpty();
}

// Called only with failed statuses. Those without a code of their own, a cancelled scan among
// them, become kScanOtherError.
ScanErrorCode CodeOf(SANE_Status status) {
    switch (status) {
    case SANE_STATUS_JAMMED: return kScanJammed;
    case SANE_STATUS_NO_DOCS: return kScanNoDocuments;
    case SANE_STATUS_IO_ERROR: return kScanIoError;
    case SANE_STATUS_DEVICE_BUSY: return kScanBusy;
    case SANE_STATUS_COVER_OPEN: return kScanCoverOpen;
    default: return kScanOtherError;
    }
}

QString StatusText(SANE_Status status) { return QString::fromUtf8(sane_strstatus(status)); }

// Looks an option up by name and returns its index, or -1. Options that are inactive or cannot be
// set count as missing. Setting one option may activate or disable others, so callers look the
// index up anew each time instead of keeping it.
int FindOption(SANE_Handle handle, const char* name) {
    // Option 0 holds the number of options, so the search starts at 1 and ends at the first
    // missing descriptor.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap) &&
            SANE_OPTION_IS_SETTABLE(d->cap))
            return i;
    }
}

QStringList StringChoices(SANE_Handle handle, int option) {
    QStringList choices;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, option);
    // Other constraint types keep their data in another member of the union, so string_list may be
    // read only after this check.
    if (d && d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
            choices << QString::fromUtf8(*s);
    }
    return choices;
}

// Sets a text option; false when the option is missing or the scanner refuses the value.
bool SetString(SANE_Handle handle, const char* name, const QString& value) {
    const int option = FindOption(handle, name);
    if (option < 0)
        return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, option);
    // The buffer has the option's full size because the backend may write the value it took back
    // into it. At least one byte keeps the size() - 1 below from wrapping round.
    std::vector<char> buffer(size_t(std::max<SANE_Int>(d->size, 1)), 0);
    const QByteArray utf8 = value.toUtf8();
    // The last byte stays zero, so a text that is too long is cut but still terminated: with a
    // size of 6, "Flatbed" becomes "Flatb".
    std::memcpy(buffer.data(), utf8.constData(), std::min<size_t>(size_t(utf8.size()), buffer.size() - 1));
    return sane_control_option(handle, option, SANE_ACTION_SET_VALUE, buffer.data(), nullptr) == SANE_STATUS_GOOD;
}

// Sets a number option (integer or fixed point); the value the scanner took is returned.
bool SetNumber(SANE_Handle handle, const char* name, double value) {
    const int option = FindOption(handle, name);
    if (option < 0)
        return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, option);
    // SANE's fixed point has 16 fraction bits, so 210 mm is sent as 13762560 (210 * 65536). An
    // integer option gets the nearest whole number.
    SANE_Word word = d->type == SANE_TYPE_FIXED ? SANE_FIX(value) : SANE_Word(std::lround(value));
    return sane_control_option(handle, option, SANE_ACTION_SET_VALUE, &word, nullptr) == SANE_STATUS_GOOD;
}

// The largest value a range option allows, in its own unit; -1 without a range.
double RangeMaximum(SANE_Handle handle, const char* name) {
    const int option = FindOption(handle, name);
    if (option < 0)
        return -1;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, option);
    // An option that lists single values has no range, and so gives -1 as well.
    if (d->constraint_type != SANE_CONSTRAINT_RANGE)
        return -1;
    const SANE_Word max = d->constraint.range->max;
    return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(max) : double(max);
}

// The largest value of a range option given in millimetres; -1 for another unit or no range.
double MillimetreMaximum(SANE_Handle handle, const char* name) {
    const int option = FindOption(handle, name);
    // The area options may be given in pixels instead; such a maximum must not be taken for a
    // paper size.
    if (option < 0 || sane_get_option_descriptor(handle, option)->unit != SANE_UNIT_MM)
        return -1;
    return RangeMaximum(handle, name);
}

// Backends that keep both sides apart from the source: a "duplex" switch, or an "adf-mode"
// choice between "Simplex" and "Duplex".
constexpr char kDuplexOption[] = "duplex";
constexpr char kFeederModeOption[] = "adf-mode";
constexpr char kFeederModeDuplex[] = "Duplex";
constexpr char kFeederModeSimplex[] = "Simplex";

// Accepts either form: a boolean switch, or a mode list that contains the duplex choice in any
// letter case.
bool HasDuplexOption(SANE_Handle handle) {
    const int option = FindOption(handle, kDuplexOption);
    if (option >= 0 && sane_get_option_descriptor(handle, option)->type == SANE_TYPE_BOOL)
        return true;
    const int mode = FindOption(handle, kFeederModeOption);
    return mode >= 0 && StringChoices(handle, mode).contains(QLatin1String(kFeederModeDuplex), Qt::CaseInsensitive);
}

// Sets one side as well as both, so a duplex choice from an earlier scan on the same open device
// does not linger. A scanner with neither option is left as it is.
void SetDuplexOption(SANE_Handle handle, bool duplex) {
    const int option = FindOption(handle, kDuplexOption);
    if (option >= 0 && sane_get_option_descriptor(handle, option)->type == SANE_TYPE_BOOL) {
        SANE_Bool value = duplex ? SANE_TRUE : SANE_FALSE;
        sane_control_option(handle, option, SANE_ACTION_SET_VALUE, &value, nullptr);
    }
    // No return after the switch above: a backend that has both options gets both set.
    const int mode = FindOption(handle, kFeederModeOption);
    if (mode < 0)
        return;
    for (const QString& name : StringChoices(handle, mode)) {
        if (name.compare(QLatin1String(duplex ? kFeederModeDuplex : kFeederModeSimplex), Qt::CaseInsensitive) == 0) {
            // Sends the scanner's own spelling, since the comparison ignored letter case.
            SetString(handle, kFeederModeOption, name);
            return;
        }
    }
}

// Pads the number to four digits: 7 gives page-0007.jpg, while 12345 keeps all five. The bilevel
// flag must match the format StorePage writes.
QString PagePath(const QString& folder, int number, bool bilevel) {
    return QDir(folder).filePath(
        QStringLiteral("page-%1.%2").arg(number, 4, 10, QLatin1Char('0')).arg(bilevel ? "bmp" : "jpg"));
}

}  // namespace

// One page as it is read: the samples of all its frames, the line width and depth.
struct SaneScannerSession::Frame {
    int width = 0;
    // Worked out from the bytes received, not taken from the height the scanner announced.
    int height = 0;
    // 1 or 8 once a page is read in those depths; 16-bit samples are narrowed to 8.
    int depth = 8;
    // 1 for grey and bilevel pages, 3 for colour.
    int components = 1;
    std::vector<uint8_t> samples;  // 8-bit (or packed 1-bit) rows without gaps
};

// A failed start does not stop construction; initialised_ records it, and QueryDeviceInfo and Open
// report it.
SaneScannerSession::SaneScannerSession() : initialised_(SaneUsers::Acquire()) {}

// The order matters: a running scan is cancelled, then the device closed, and only then is the
// share in SANE given up, which may shut the library down.
SaneScannerSession::~SaneScannerSession() {
    if (handle_) {
        sane_cancel(handle_);
        sane_close(handle_);
    }
    // A session whose start failed was never counted and must not lower the count for others.
    if (initialised_)
        SaneUsers::Release();
}

// Records the code and text of a failure and returns false, so that error paths can fail in a
// single return statement.
bool SaneScannerSession::Fail(ScanErrorCode code, const QString& text, QString& errorText) {
    lastError_ = code;
    errorText = text;
    return false;
}

// Works in stages: list the scanners, tell the caller, open the chosen one, then read its options.
// Each stage that fails returns at once with its own status, and what was found before it, such as
// the scanner names, stays in the result.
ScannerDeviceInfo SaneScannerSession::QueryDeviceInfo(const QString& device, const platform::ScannersListed& onListed) {
    ScannerDeviceInfo info;
    if (!initialised_) {
        info.status = ScannerDeviceInfo::kNoLibrary;
        info.errorText = QStringLiteral("the scanner library could not be started");
        return info;
    }
    if (!ListDevices(info.sourceNames)) {
        info.status = ScannerDeviceInfo::kNoDevice;
        info.errorText = QStringLiteral("no scanner found");
        return info;
    }
    // A requested scanner that is not in the list is replaced by the first one found instead of
    // failing the probe.
    info.device = device.isEmpty() || !info.sourceNames.contains(device) ? info.sourceNames.first() : device;
    if (onListed) {
        // A separate, short record goes out: its feeder, colour and resolution fields still hold
        // their defaults, not answers from the scanner.
        ScannerDeviceInfo listed;
        listed.status = ScannerDeviceInfo::kReady;
        listed.device = info.device;
        listed.sourceNames = info.sourceNames;
        onListed(listed);
    }
    QString error;
    // A device opened here stays open in handle_ after the probe, until the session is destroyed.
    if (!handle_ && !Open(info.device, error)) {
        info.status = ScannerDeviceInfo::kCannotOpen;
        info.errorText = error;
        return info;
    }
    auto* handle = static_cast<SANE_Handle>(handle_);
    const int source = FindOption(handle, SANE_NAME_SCAN_SOURCE);
    // A scanner without a source option gives an empty list and so shows no feeder.
    for (const QString& name : source >= 0 ? StringChoices(handle, source) : QStringList()) {
        info.hasFeeder = info.hasFeeder || IsFeederSourceName(name);
        info.hasDuplex = info.hasDuplex || IsDuplexSourceName(name);
    }
    // A separate duplex option counts only when a feeder was found among the sources.
    info.hasDuplex = info.hasDuplex || (info.hasFeeder && HasDuplexOption(handle));
    const int mode = FindOption(handle, SANE_NAME_SCAN_MODE);
    const QStringList modes = mode >= 0 ? StringChoices(handle, mode) : QStringList();
    if (modes.contains(QLatin1String(SANE_VALUE_SCAN_MODE_COLOR)))
        info.colorModes << ScanSettings::kColour;
    if (modes.contains(QLatin1String(SANE_VALUE_SCAN_MODE_GRAY)))
        info.colorModes << ScanSettings::kGrey;
    // Black and white is offered for a line-art mode or a bit-depth option, the two ways
    // ApplySettings has of asking for it.
    if (modes.contains(QLatin1String(SANE_VALUE_SCAN_MODE_LINEART)) || FindOption(handle, SANE_NAME_BIT_DEPTH) >= 0)
        info.colorModes << ScanSettings::kBlackWhite;
    const double largest = RangeMaximum(handle, SANE_NAME_SCAN_RESOLUTION);
    for (int dpi : {75, 100, 150, 200, 300, 400, 600, 1200}) {
        // With a maximum of 600 the list ends at 600 and leaves out 1200. Without a range, largest
        // is -1 and every value is offered.
        if (largest < 0 || dpi <= largest)
            info.resolutions << dpi;
    }
    const double widestMm = MillimetreMaximum(handle, SANE_NAME_SCAN_BR_X);
    const double tallestMm = MillimetreMaximum(handle, SANE_NAME_SCAN_BR_Y);
    // Both sides must be known; otherwise the area stays 0 by 0, which FitsScanArea takes as
    // unknown and lets any paper pass.
    if (widestMm > 0 && tallestMm > 0)
        info.scanArea = {widestMm, tallestMm};
    info.status = ScannerDeviceInfo::kReady;
    return info;
}

// Gives the session its device; ApplySettings and ScanPages fail until this has succeeded.
bool SaneScannerSession::Open(const QString& device, QString& errorText) {
    if (!initialised_)
        return Fail(kScanNoScanner, QStringLiteral("the scanner library could not be started"), errorText);
    // A device that is already open is kept, so a scan can follow a probe in the same session
    // without opening twice.
    if (handle_)
        return true;
    QByteArray name = device.toUtf8();
    if (name.isEmpty()) {
        QStringList names;
        if (!ListDevices(names))
            return Fail(kScanNoSource, QStringLiteral("no scanner found"), errorText);
        name = names.first().toUtf8();
    }
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(name.constData(), &handle);
    if (status != SANE_STATUS_GOOD)
        return Fail(kScanCannotOpen, QStringLiteral("cannot open the scanner: ") + StatusText(status), errorText);
    // Stored only on success, so a failed attempt leaves the session closed and Open can be called
    // again.
    handle_ = handle;
    return true;
}

// Passes the user's choices to the open device and notes what ScanPages needs later. Apart from
// the missing device nothing here fails: an option the scanner lacks or refuses is passed over and
// keeps the scanner's own value.
bool SaneScannerSession::ApplySettings(const ScanSettings& settings, QString& errorText) {
    auto* handle = static_cast<SANE_Handle>(handle_);
    if (!handle)
        return Fail(kScanCannotOpen, QStringLiteral("no scanner is open"), errorText);
    // Kept for StorePage, which takes the resolution and the JPEG quality from here.
    settings_ = settings;
    const int modeOption = FindOption(handle, SANE_NAME_SCAN_MODE);
    const QStringList modes = modeOption >= 0 ? StringChoices(handle, modeOption) : QStringList();
    if (settings.color == ScanSettings::kColour) {
        SetString(handle, SANE_NAME_SCAN_MODE, QLatin1String(SANE_VALUE_SCAN_MODE_COLOR));
        SetNumber(handle, SANE_NAME_BIT_DEPTH, 8);
    } else if (settings.color == ScanSettings::kGrey) {
        SetString(handle, SANE_NAME_SCAN_MODE, QLatin1String(SANE_VALUE_SCAN_MODE_GRAY));
        SetNumber(handle, SANE_NAME_BIT_DEPTH, 8);
    } else if (modes.contains(QLatin1String(SANE_VALUE_SCAN_MODE_LINEART))) {
        SetString(handle, SANE_NAME_SCAN_MODE, QLatin1String(SANE_VALUE_SCAN_MODE_LINEART));
    } else {
        // Without a line-art mode, black and white is asked for as grey at one bit per sample.
        SetString(handle, SANE_NAME_SCAN_MODE, QLatin1String(SANE_VALUE_SCAN_MODE_GRAY));
        SetNumber(handle, SANE_NAME_BIT_DEPTH, 1);
    }
    SetNumber(handle, SANE_NAME_SCAN_RESOLUTION, settings.dpi);

    const int sourceOption = FindOption(handle, SANE_NAME_SCAN_SOURCE);
    // Decides whether ScanPages goes on after the first page. It is reset first, so a feeder
    // chosen by an earlier call does not carry over.
    feeder_ = false;
    if (sourceOption >= 0) {
        const QString chosen = ChooseSaneSource(StringChoices(handle, sourceOption), settings.source, settings.duplex);
        // True only if a source was chosen, the scanner accepted it and its name is that of a
        // feeder. A refused source therefore leads to a single page.
        feeder_ = !chosen.isEmpty() && SetString(handle, SANE_NAME_SCAN_SOURCE, chosen) && IsFeederSourceName(chosen);
    }
    // Set after the source, which may make these options active.
    SetDuplexOption(handle, settings.duplex && settings.source != ScanSettings::kFlatbed);
    // The area: from the top-left corner, the chosen size or the whole glass.
    SetNumber(handle, SANE_NAME_SCAN_TL_X, 0);
    SetNumber(handle, SANE_NAME_SCAN_TL_Y, 0);
    const double widestMm = RangeMaximum(handle, SANE_NAME_SCAN_BR_X);
    const double tallestMm = RangeMaximum(handle, SANE_NAME_SCAN_BR_Y);
    // A side of 0 means the whole length, and a longer side is cut to the maximum: Legal, 355.6 mm
    // high, on a 297 mm glass is scanned 297 mm high.
    const PaperSizeMm area = ScanAreaMm(settings);
    if (widestMm > 0)
        SetNumber(handle, SANE_NAME_SCAN_BR_X, area.width > 0 ? std::min(area.width, widestMm) : widestMm);
    if (tallestMm > 0)
        SetNumber(handle, SANE_NAME_SCAN_BR_Y, area.height > 0 ? std::min(area.height, tallestMm) : tallestMm);
    lastError_ = kScanNoError;
    return true;
}

// Reads one page into frame. The caller has already called sane_start for the first frame, so only
// the further frames of a page are started here. A page may come as one frame or as separate red,
// green and blue passes; the loop ends with the frame SANE marks as the last. On failure frame may
// be partly filled and must not be used.
bool SaneScannerSession::ReadPage(Frame& frame, const std::function<bool()>& isCancelled, QString& errorText) {
    auto* handle = static_cast<SANE_Handle>(handle_);
    std::vector<std::vector<uint8_t>> planes;  // red, green and blue of a three-pass scan
    bool lastFrame = false;
    bool first = true;
    while (!lastFrame) {
        if (!first) {
            const SANE_Status started = sane_start(handle);
            if (started != SANE_STATUS_GOOD)
                return Fail(CodeOf(started), StatusText(started), errorText);
        }
        first = false;
        SANE_Parameters p{};
        // Asked after sane_start, when SANE gives the real values of the frame; before it they are
        // only an estimate.
        if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD)
            return Fail(kScanTransferFailed, QStringLiteral("the scanner gave no image size"), errorText);
        lastFrame = p.last_frame;
        frame.width = p.pixels_per_line;
        frame.depth = p.depth;
        // A single pass of one colour also gets 3 here, since its samples end up in an interleaved
        // colour page.
        frame.components = p.format == SANE_FRAME_GRAY ? 1 : 3;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> chunk(kReadChunk);
        for (;;) {
            // Asked before each read, so a cancel takes effect once the read in progress has
            // returned.
            if (isCancelled && isCancelled()) {
                sane_cancel(handle);
                return Fail(kScanOtherError, QStringLiteral("canceled"), errorText);
            }
            SANE_Int got = 0;
            const SANE_Status status = sane_read(handle, chunk.data(), kReadChunk, &got);
            // The end of the data is the normal way out and ends this frame, not necessarily the
            // page.
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD)
                return Fail(CodeOf(status), StatusText(status), errorText);
            // A read may bring fewer bytes than the chunk holds; only those are taken.
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
        }
        // Height unknown in advance (lines −1): as many whole lines as came.
        const int lineBytes = p.bytes_per_line;
        // With 2480 bytes per line, 8699840 bytes make 3508 lines. A line size of 0 would divide
        // by zero, so it gives height 0, which ScanPages rejects as an empty page.
        frame.height = lineBytes > 0 ? int(bytes.size() / size_t(lineBytes)) : 0;
        // Drops the bytes of an incomplete last line.
        bytes.resize(size_t(frame.height) * size_t(lineBytes));
        if (p.depth == 16) {
            // Samples in the host's byte order; the high byte is kept.
            std::vector<uint8_t> narrow(bytes.size() / 2);
            // The sample 0xABCD becomes 0xAB, and the data shrinks to half its bytes.
            for (size_t i = 0; i < narrow.size(); ++i)
                narrow[i] = uint8_t(reinterpret_cast<const uint16_t*>(bytes.data())[i] >> 8);
            bytes.swap(narrow);
            frame.depth = 8;
        }
        if (p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE) {
            planes.resize(3);
            // Filed by colour and not by arrival, so the passes may come in any order.
            planes[p.format == SANE_FRAME_RED ? 0 : p.format == SANE_FRAME_GREEN ? 1 : 2] = std::move(bytes);
        } else {
            frame.samples = std::move(bytes);
        }
    }
    if (!planes.empty()) {
        const size_t pixels = planes[0].size();
        // A pass that never came is an empty plane and is caught here too, before the loop below
        // indexes all three by the same count.
        if (planes[1].size() != pixels || planes[2].size() != pixels)
            return Fail(kScanTransferFailed, QStringLiteral("the colour passes differ in size"), errorText);
        frame.samples.resize(pixels * 3);
        // Interleaves the planes: pixel 2 puts its red, green and blue at positions 6, 7 and 8.
        for (size_t i = 0; i < pixels; ++i) {
            frame.samples[3 * i] = planes[0][i];
            frame.samples[3 * i + 1] = planes[1][i];
            frame.samples[3 * i + 2] = planes[2][i];
        }
        frame.components = 3;
    }
    return true;
}

// Fills in the page record and writes the file: BMP for one-bit samples, JPEG for the rest. On
// false the record is incomplete and is not handed on.
bool SaneScannerSession::StorePage(const Frame& frame, const QString& path, ScannedPage& page) {
    page.path = path;
    page.widthPx = frame.width;
    page.heightPx = frame.height;
    page.dpi = settings_.dpi > 0 ? settings_.dpi : kJpegDefaultDpi;
    // The same test as in ScanPages, which picks the file extension by it; change both together.
    page.isBilevelBmp = frame.depth == 1;
    page.colorKind = page.isBilevelBmp       ? ScannedPage::kBilevel
                     : frame.components == 1 ? ScannedPage::kGrey
                                             : ScannedPage::kColour;
    const bool written = page.isBilevelBmp ? WriteBilevelBmp(path, frame.samples, frame.width, frame.height, page.dpi)
                                           : WriteJpegPage(path, frame.samples, frame.width, frame.height,
                                                           frame.components, page.dpi, settings_.quality);
    page.fileSize = written ? QFileInfo(path).size() : 0;
    return written;
}

// Each round starts, reads, stores and reports one page. Open must come first, and ApplySettings
// too, as it sets the feeder flag and the quality used here. Pages already handed to onPage keep
// their files when a later one fails.
bool SaneScannerSession::ScanPages(const QString& folder, int firstNumber, const std::function<bool()>& isCancelled,
                                   const std::function<void(const ScannedPage&)>& onPage, QString& errorText) {
    auto* handle = static_cast<SANE_Handle>(handle_);
    if (!handle)
        return Fail(kScanCannotOpen, QStringLiteral("no scanner is open"), errorText);
    int number = firstNumber;
    for (;;) {
        if (isCancelled && isCancelled())
            return Fail(kScanOtherError, QStringLiteral("canceled"), errorText);
        const SANE_Status started = sane_start(handle);
        // No documents on the first page is an error, on a later one the normal end. With
        // firstNumber 5, the status at number 5 fails and at number 6 ends the scan.
        if (started == SANE_STATUS_NO_DOCS && number > firstNumber)
            break;  // the feeder ran empty after its last sheet
        if (started != SANE_STATUS_GOOD) {
            sane_cancel(handle);
            return Fail(CodeOf(started), StatusText(started), errorText);
        }
        Frame frame;
        if (!ReadPage(frame, isCancelled, errorText)) {
            sane_cancel(handle);
            return false;
        }
        // Checked before storing, so the file writers get only positive sizes.
        if (frame.width <= 0 || frame.height <= 0) {
            sane_cancel(handle);
            return Fail(kScanTransferFailed, QStringLiteral("the scanner sent an empty page"), errorText);
        }
        ScannedPage page;
        if (!StorePage(frame, PagePath(folder, number, frame.depth == 1), page)) {
            sane_cancel(handle);
            return Fail(kScanTransferFailed, QStringLiteral("cannot write the page file"), errorText);
        }
        // Called only once the file is written, so the receiver can open it at once. The number
        // rises only after a stored page, which leaves no gaps.
        onPage(page);
        ++number;
        // Any other source would scan the same sheet again and again.
        if (!feeder_)
            break;
    }
    // SANE needs this after a normal end too: it brings the device out of the scanning state,
    // ready for new settings or another scan.
    sane_cancel(handle);
    lastError_ = kScanNoError;
    return true;
}

namespace {

class SaneLibrary final : public platform::ScannerLibrary {
public:
    // Each session gets a connection of its own with its own device handle; only the SANE start
    // behind them is shared.
    std::unique_ptr<platform::ScannerConnection> NewConnection() const override {
        return std::make_unique<SaneScannerSession>();
    }
};

}  // namespace

// C linkage keeps the symbol unmangled, so it can be found by the text in kScannerLibraryEntry;
// the two names must stay the same.
extern "C" __attribute__((visibility("default"))) const void* pelcaro_scanner_library_v1() {
    static const SaneLibrary library;
    // Converted to the interface type before it becomes void*, because a void* has to be cast back
    // to the very type it was made from.
    return static_cast<const platform::ScannerLibrary*>(&library);
}
