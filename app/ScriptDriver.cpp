// The script commands: time, input queued for the next frames, lifecycle, host answers, store seeding,
// pictures and dumps.
#include "app/ScriptDriver.h"

#include <cmath>
#include <iostream>
#include <ostream>

#include "app/AppEnvironment.h"
#include "app/AppSession.h"
#include "app/InProcessHost.h"
#include "app/JsonDump.h"
#include "app/ScriptParser.h"
#include "app/SemanticsLine.h"
#include "engine/core/ErrorLines.h"
#include "engine/core/FrameLength.h"
#include "engine/files/FileGroups.h"
#include "engine/store/UserDefault.h"

namespace {

constexpr int kTapFrames = 2;  // down in one frame, up in the next

// Rounded to the nearest frame, not cut off: at 60 frames a second 0.5 s is 30 frames and 0.01 s
// (0.6 of a frame) is 1, while 0.005 s (0.3) comes to 0.
long framesFor(float seconds) { return std::lround(seconds * engine::kFramesPerSecond); }

}  // namespace

ScriptDriver::ScriptDriver(AppSession& session, Hooks hooks, std::ostream& out)
    : session_(session), hooks_(std::move(hooks)), out_(out) {}

// Steps through firstLine, if there is one, then the stream, until a step returns false or the
// lines run out. The result is an exit code: a shot that cannot be written or a broken read makes
// it the failed one, a line that does not parse leaves it alone.
int ScriptDriver::run(std::istream& in, const std::string& firstLine, bool fromFile) {
    bool going = firstLine.empty() || step(firstLine);
    std::string line;
    while (going && std::getline(in, line)) going = step(line);
    // Once the game has ended, the rest of a script file is still read for dumps directly after
    // the end. Blank lines are passed over; the first other command, or a line that does not
    // parse, stops the reading.
    if (session_.isEnded()) {
        ScriptCommand command;
        std::string error;
        // fromFile is tested first, so that on a live stream nothing more is read and the run does
        // not wait for a line that may never come.
        while (fromFile && std::getline(in, line) && ScriptParser::parse(line, command, error)) {
            if (command.kind == ScriptCommand::Kind::Dump) {
                out_ << JsonDump::line(session_.elapsedSeconds()) << '\n';
            } else if (command.kind != ScriptCommand::Kind::Empty) {
                break;
            }
        }
        out_ << kLoopEndedLine << '\n';
        out_.flush();
    }
    // Reaching the end of the input sets eof and fail but not bad, so an ordinary end is no
    // failure.
    if (in.bad()) {
        engine::writeErrorLine("glimmospecial: the script could not be read to its end");
        failed_ = true;
    }
    return failed_ ? AppEnvironment::kFailedExitCode : 0;
}

// One line for a caller that feeds the lines itself. Unlike run it reads nothing ahead, so the
// ended line follows the command that ended the game at once.
bool ScriptDriver::execute(const std::string& line) {
    const bool going = step(line);
    if (session_.isEnded()) {
        out_ << kLoopEndedLine << '\n';
        out_.flush();
    }
    return going;
}

bool ScriptDriver::step(const std::string& line) {
    ScriptCommand command;
    std::string error;
    if (ScriptParser::parse(line, command, error)) {
        perform(command);
    } else {
        // Out of the dumps' way; the line reads as it always has.
        engine::writeErrorLine(error);
    }
    // Flushed after each command, so a reader at the other end of a pipe has the answer before
    // sending the next line.
    out_.flush();
    AppEnvironment::deliverReports();
    return !session_.isEnded() && !quit_;
}

void ScriptDriver::runFrames(long count) {
    // The game starts with the first command that lets time pass, so store seeding comes first.
    session_.launch();
    // The end is checked before each frame, so a long wait stops at the frame that ended the game.
    // A count of 0 still launches.
    for (long i = 0; i < count && !session_.isEnded(); ++i) hooks_.runFrame();
}

void ScriptDriver::perform(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    using Event = engine::InputEvent;
    auto at = [&](size_t i) { return engine::Point2D(c.numbers[i], c.numbers[i + 1]); };
    switch (c.kind) {
        case Kind::Empty:
            break;
        case Kind::Wait:
            runFrames(framesFor(c.numbers[0]));
            break;
        case Kind::Frames:
            runFrames(c.count);
            break;
        case Kind::Tap:
            session_.input().addTap(at(0));
            runFrames(kTapFrames);
            break;
        case Kind::Down:
            // Down, move and up only queue the touch; no time passes until a later command runs
            // frames.
            session_.input().add({Event::Kind::TouchDown, at(0), engine::KeyCode::KEY_NONE});
            break;
        case Kind::Move:
            session_.input().add({Event::Kind::TouchMove, at(0), engine::KeyCode::KEY_NONE});
            break;
        case Kind::Up:
            session_.input().add({Event::Kind::TouchUp, at(0), engine::KeyCode::KEY_NONE});
            break;
        case Kind::Swipe: {
            // The numbers are from x, y, to x, y, then seconds: 10, 20, 110, 20, 0.5 asks for a
            // swipe from (10, 20) to (110, 20) over 30 frames. The frames run are the span
            // addSwipe returns.
            const int span =
                session_.input().addSwipe(at(0), at(2), static_cast<int>(framesFor(c.numbers[4])));
            runFrames(span);
            break;
        }
        case Kind::Key:
            session_.pressKey(static_cast<engine::KeyCode>(c.count));
            break;
        case Kind::Background:
            session_.enterBackground();
            break;
        case Kind::Foreground:
            session_.enterForeground();
            break;
        case Kind::Host:
            InProcessHost::getInstance().deliverAnswer(c.count, c.text);
            break;
        case Kind::StoreSet: {
            engine::UserDefault* store = engine::UserDefault::getInstance();
            if (c.storeType == ScriptCommand::StoreType::Bool) store->setBoolForKey(c.text, c.boolValue);
            if (c.storeType == ScriptCommand::StoreType::Int) store->setIntegerForKey(c.text, c.intValue);
            if (c.storeType == ScriptCommand::StoreType::String) store->setStringForKey(c.text, c.value);
            break;
        }
        case Kind::Shot:
            // A failed shot does not stop the script; it shows in the exit code at the end.
            if (!hooks_.saveShot(c.text)) {
                engine::writeErrorLine("glimmospecial: shot: cannot write '" + c.text + "'");
                failed_ = true;
            }
            break;
        case Kind::Dump:
            out_ << JsonDump::line(session_.elapsedSeconds()) << '\n';
            break;
        case Kind::Semantics: {
            // One snapshot serves both the list and the focus, so the focused id is looked up in
            // the very items printed.
            const engine::SemanticsSnapshot snapshot = engine::semanticsNow();
            out_ << SemanticsLine::line(snapshot, session_.focusedId(snapshot.items)) << '\n';
            break;
        }
        case Kind::Quit:
            // The session has not ended here, so step returns false without the loop-ended line
            // being written.
            quit_ = true;
            break;
        case Kind::FilesHold:
            engine::FileGroups::getInstance()->hold(c.text);
            break;
        case Kind::FilesArrive:
        case Kind::FilesFail: {
            engine::FileGroups& groups = *engine::FileGroups::getInstance();
            const bool held =
                c.kind == Kind::FilesArrive ? groups.releaseArrived(c.text) : groups.releaseFailed(c.text);
            // A name that is not held is reported and the script goes on, with the exit code
            // unchanged.
            if (!held)
                engine::writeErrorLine(std::string("error: ") +
                                       (c.kind == Kind::FilesArrive ? "files-arrive" : "files-fail") + ": '" +
                                       c.text + "' is not held");
            break;
        }
    }
}
