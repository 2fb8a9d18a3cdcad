// SPDX-FileCopyrightText: 2026 The Brivane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/game_window.h"

#include "game/params.h"
#include "game/paths.h"
#include "game/text.h"
#include "game/word_list.h"
#include "ui/data_folder.h"
#include "ui/flow.h"
#include "ui/message_box.h"
#include "ui/parameters_dialog.h"
#include "ui/play_area.h"
#include "ui/rules_window.h"
#include "ui/sounds.h"
#include "ui/text.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <climits>

namespace {

// Runs the main window of a word game: a timer drops words one by one on a play area, the player
// presses them with one mouse button or another, and the presses are judged against the target
// words listed at the left. The first show, the new-game button and the replay question lead to
// init(), then setUp(), which reads the parameters, loads the list and calls incr() to lay out the
// game and start Timer1. Boxes and dialogs do not block, so what follows them travels in `done`,
// `next` and `failed` callbacks. state_ carries the game between these steps, and its game_set_up
// flag tells whether there is one to run or resume.
constexpr char data_folder_failed[] =
    "Erreur ! Ne peut cr\xE9"
    "er le fichier de param\xE8tres !\nCause probable : vous utilisez un "
    "r\xE9seau !\nContactez Mirelio Ebrix !\nLe programme va fermer !";
// Literals are cut after some escapes because a hex escape swallows the hex digits that follow it:
// "\xE9" directly followed by "e" would be read as one longer, out-of-range character. Keep the
// cuts when editing the text.
constexpr char params_damaged[] =
    "Erreur ! Le fichier des param\xE8tres est endommag\xE9 ou inexistant,\n(il a peut-\xEAtre "
    "\xE9t\xE9 "
    "modifi\xE9 ou supprim\xE9 par un \xE9l\xE8ve malveillant ... :-) )\npar cons\xE9quent les "
    "valeurs "
    "par d\xE9"
    "faut des param\xE8tres vont \xEAtre utilis\xE9"
    "es !\nPour les changer et "
    "r\xE9initialiser le fichier des param\xE8tres : cliquez sur Param\xE8tres puis OK !\nNB : "
    "Cette erreur appara\xEEt normalement \xE0 la premi\xE8re utilisation du programme\ncar en "
    "effet le fgichier params.ebrix n'a pas \xE9t\xE9 cr\xE9\xE9 \xE0 la premi\xE8re utilisation !";
constexpr char list_invalid[] =
    "Erreur ! La liste de mots pr\xE9"
    "cis\xE9"
    "e dans les "
    "param\xE8tres est invalide !\nCliquez sur \"OK\" pour la changer !";
constexpr char the_end[] = "Fin !";
constexpr char play_again[] = "Recommencer une partie ?";
constexpr char resume_or_abandon[] = "Reprendre la partie ou abandonner ?";

// A failure of a game command, shown by the general error report.
void report_failure(const std::exception& error) {
    ui::report_error(error.what());
}

// Children of the play area besides the word labels.
const std::vector<std::string_view> play_area_fixed_children = {"Label11", "Memo2", "Memo3",
                                                                "Memo4", "Memo5"};

QFrame* panel(QWidget* parent, const char* name, const QColor& colour) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setLineWidth(1);
    ui::fill_background(p, colour);
    return p;
}

QFont comic(int points, bool bold) {
    QFont font(QStringLiteral("Comic Sans MS"), points);
    font.setBold(bold);
    return font;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8("Brivane n°1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(ui::window_font());
    resize(776, 584);
    setMinimumSize(776, 584);

    // owned_ is what ze_label() searches by object name, so a widget missing from it cannot be
    // found that way.
    auto own = [this](QObject* object) { owned_.push_back(object); };

    Panel1 = panel(this, "Panel1", QColor(0x00, 0xFF, 0x00));
    own(Panel1);
    auto command = [&](const char* name, const char* caption, QRect place) {
        auto* b = new QPushButton(QString::fromUtf8(caption), Panel1);
        b->setObjectName(name);
        b->setFont(ui::sans_serif(14));
        b->setGeometry(place);
        own(b);
        return b;
    };
    Button1 = command("Button1", "Paramètres", {16, 16, 129, 41});
    Button3 = command("Button3", "Nouvelle partie", {328, 8, 177, 49});
    Button2 = command("Button2", "Rappel des règles", {536, 16, 201, 41});
    // Without these calls Tab would follow the order of creation, Button1, Button3, Button2; here
    // Button2 comes second.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    Label12 = new QLabel(Panel1);
    Label12->setObjectName("Label12");
    Label12->setTextFormat(Qt::PlainText);
    Label12->setFont(comic(10, true));
    Label12->move(112, 72); // sized by the first score line
    own(Label12);

    Panel2 = panel(this, "Panel2", QColor(0x00, 0xFF, 0xFF));
    own(Panel2);
    // Pointers to the members, so that one loop fills them: i = 0 makes the slot named "Label1"
    // and stores it in Label1, i = 9 does the same for Label10.
    QLabel** target_slots[] = {&Label1, &Label2, &Label3, &Label4, &Label5,
                               &Label6, &Label7, &Label8, &Label9, &Label10};
    for (int i = 0; i < 10; ++i) {
        auto* slot = new QLabel(Panel2);
        slot->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        slot->setTextFormat(Qt::PlainText); // a word is shown as written, "<b>" included
        slot->setFont(comic(14, false));
        *target_slots[i] = slot;
        own(slot);
    }

    // The words are kept in words_, not as child widgets; this class follows its changes to words_
    // with wordChanged() or wordsRemoved() on the panel.
    Panel3 = new ui::PlayArea(words_, this);
    Panel3->setObjectName("Panel3");
    ui::fill_background(Panel3, QColor(0xFF, 0xFF, 0x00));
    Panel3->setWordFont(comic(16, true));
    connect(Panel3, &ui::PlayArea::wordPressed, this,
            [this](game::WordPile::Index label, game::MouseButton button) {
                ui::guarded([&] { Label11MouseDown(label, button); });
            });
    own(Panel3);
    Label11 = new QLabel(QStringLiteral("Label11"), Panel3);
    Label11->setObjectName("Label11");
    Label11->setFont(comic(14, false));
    Label11->move(32, 32);
    Label11->hide();
    own(Label11);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Qt's default coarse timer may drift by about 5% of the interval. The 1000 ms set below stand
    // until readParameters() puts the parameters' interval in their place.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    own(Timer1);

    connect(Button1, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Button3Click(); }); });

    // A hidden widget gets no resize event yet, and incr() reads the panels' sizes before the
    // window is first shown, so they are laid out by hand here.
    alignPanels();
    game::load_builtin_list(state_.Memo5);
    FormCreate();
}

// To be called before the first show, since FormShow() uses both dialogs. Either may be null: the
// step that would open it is then skipped and the sequence goes on.
void TForm1::setDialogs(TForm2* form2, TForm4* form4) {
    Form2 = form2;
    Form4 = form4;
}

void TForm1::FormCreate() {
    random_.seed(game::time_of_day_ms(std::chrono::system_clock::now()));
}

// show() arrives here. The first request to show does not show the window but starts the opening
// sequence, whose end shows it; later calls go straight to QWidget. The flag is set before
// anything else so that the sequence cannot start twice.
void TForm1::setVisible(bool visible) {
    if (visible && !shown_before_) {
        shown_before_ = true;
        ui::fixed_border_keeping_maximize(this);
        // The window shows at the end of the first show's sequence, after the windows and
        // boxes it opens: with its first game laid out, or without one after an error report.
        auto show_now = [this] {
            ui::centre_on_screen(this);
            QWidget::setVisible(true);
        };
        auto report = [show_now](const std::exception& error) {
            ui::report_error(error.what(), show_now);
        };
        // attempt() catches what is thrown before FormShow() returns. Steps that resume later,
        // from a closed box or dialog, run outside it and get the same `report` as their `failed`.
        ui::attempt([&] { FormShow(show_now, report); }, report);
        return;
    }
    QWidget::setVisible(visible);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    alignPanels();
}

// At the minimum size of 776 x 584, Panel1 is 776 x 105, Panel2 161 x 479 and Panel3 615 x 479.
void TForm1::alignPanels() {
    // Panel1 is aligned to the top, Panel2 to the left below it, Panel3 takes the rest.
    Panel1->setGeometry(0, 0, width(), 105);
    Panel2->setGeometry(0, 105, 161, height() - 105);
    Panel3->setGeometry(161, 105, width() - 161, height() - 105);
}

// Prepares the data folder, notes the parameters paths, shows Form4 if there is one, then sets up
// the first game. It can return long before `done` runs, as the boxes and dialogs only register
// what comes next.
void TForm1::FormShow(ui::Then done, ui::Failed failed) {
    const QString folder = ui::data_folder();
    state_.data_folder = ui::to_cp1252(folder);
    if (!game::prepare_data_folder(ui::to_path(folder))) {
        ui::message_beep(ui::Beep::Error);
        ui::error_box(data_folder_failed, [done = std::move(done)](ui::BoxResult) {
            // Queued, so that the quit is handled by the event loop after done() below has run,
            // not in the middle of this callback.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            done();
        });
        return;
    }
    state_.params_path = game::params_path(state_.data_folder);
    params_file_ = ui::to_path(folder + QStringLiteral("params"));
    if (Form2)
        Form2->setParamsPath(params_file_);
    // Not a mutable lambda, so init() receives copies of both callbacks and the captured ones stay
    // intact.
    auto first_game = [this, done = std::move(done), failed = std::move(failed)] {
        init(done, failed);
    };
    if (Form4)
        ui::open_modal(Form4, [first_game](int) { first_game(); });
    else
        first_game();
}

// Puts the parameters in force, then calls `next`. If reading or checking them throws, `use` has
// not run and state_ is untouched; the defaults are applied and written once the error box is
// closed.
void TForm1::readParameters(ui::Then next, ui::Failed failed) {
    auto use = [this](const game::Params& params) {
        Timer1->setInterval(static_cast<int>(params.word_interval));
        state_.words_per_game = params.words_per_game;
        state_.target_count = params.target_count;
        state_.target_percent = params.target_percent;
        state_.word_list_name = params.word_list_name;
    };
    try {
        use(game::within_game_limits(game::read_params(state_.Memo3, params_file_)));
    } catch (const std::exception&) {
        ui::message_beep(ui::Beep::Error);
        ui::error_box(params_damaged, [this, use, next = std::move(next),
                                       failed = std::move(failed)](ui::BoxResult) {
            // `next` runs only if the defaults could be written; otherwise `failed` has already
            // had the error and the chain ends here.
            const bool written = ui::attempt(
                [&] {
                    use(game::default_params());
                    game::write_default_params(state_.Memo3, params_file_);
                },
                failed);
            if (written)
                next();
        });
        // The box is still open at this point: its callback goes on to `next`, so falling through
        // would run it too early, with the old parameters.
        return;
    }
    next();
}

// Any standard exception becomes false, which setUp() answers by sending the player to the
// parameters rather than by reporting a failure.
bool TForm1::loadWordList() {
    try {
        state_.word_count =
            game::load_list_in_force(state_.Memo1, state_.Memo5, state_.word_list_name);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TForm1::removeWordLabels() {
    game::remove_word_labels(play_area_fixed_children, words_, state_.Memo4);
    Panel3->wordsRemoved();
}

// Clearing the flag first means that a tick arriving while a box is open stops the timer, and that
// a set-up that fails leaves nothing for the buttons to resume.
void TForm1::init(ui::Then done, ui::Failed failed) {
    // Until this set-up is through, there is no game to resume.
    state_.game_set_up = false;
    setUp(std::move(done), std::move(failed));
}

// A chain that can start over: read the parameters, load the list, lay out the game; a bad list
// leads through a box and Form2 back to the beginning. The lambdas copy `done` and `failed`
// because they may run after this call has returned.
void TForm1::setUp(ui::Then done, ui::Failed failed) {
    auto load = [this, done, failed] {
        bool loaded = false;
        const bool through = ui::attempt(
            [&] {
                loaded = loadWordList();
                if (loaded) {
                    removeWordLabels();
                    incr();
                }
            },
            failed);
        // `failed` has been called by attempt(), so `done` must not follow: one or the other ends
        // the chain.
        if (!through)
            return;
        if (loaded) {
            // The buttons pass an empty `done`, and calling an empty std::function throws.
            if (done)
                done();
            return;
        }
        // A list that cannot be loaded sends the player to the parameters and starts over.
        ui::message_beep(ui::Beep::Error);
        ui::error_box(list_invalid, [this, done, failed](ui::BoxResult) {
            // The dialog's result is ignored: even when it is cancelled the parameters are read
            // again, and a list that is still invalid brings the box back.
            auto again = [this, done, failed] { setUp(done, failed); };
            if (Form2)
                ui::open_modal(Form2, [again](int) { again(); });
            else
                again();
        });
    };
    ui::attempt([&] { readParameters(load, failed); }, failed);
}

// Draws the target words and places them in the left column, then starts the clock. The column's
// height must be final by now, since the gap between words is computed from it.
void TForm1::incr() {
    game::draw_target_words(random_, state_);
    const int column_height = Panel2->height();
    const int column_width = Panel2->width();
    state_.line_height = fontMetrics().size(0, QStringLiteral("l")).height();
    const int gap = game::target_gap(column_height, state_.target_count, state_.line_height);
    if (state_.target_count != 0) {
        for (int i = 1; i <= state_.target_count; ++i) {
            auto* slot = qobject_cast<QLabel*>(ze_label(i));
            if (!slot)
                continue;
            slot->setText(ui::from_cp1252(state_.Memo2.line(i - 1)));
            slot->adjustSize();
            const int w = slot->fontMetrics().horizontalAdvance(slot->text());
            slot->move(game::centred_left(column_width, w),
                       game::target_top(gap, i, state_.line_height));
            slot->show();
        }
        // Slots left from a longer game are hidden: with 7 targets, slots 8, 9 and 10.
        for (int i = state_.target_count + 1; i <= 10; ++i)
            if (QWidget* slot = ze_label(i))
                slot->hide();
    }
    repaint();
    // The order matters: the counters are reset before the score line is written from them, and
    // the flag is set before the timer starts, as a tick that finds it unset stops the timer.
    game::zero_counters(state_);
    update_score();
    state_.game_set_up = true;
    Timer1->start();
}

// Gives the first object in owned_ whose name matches, or null when there is none or when it is
// not a widget; callers check for null.
QWidget* TForm1::ze_label(int n) const {
    const std::string name = game::slot_name(n);
    for (QObject* object : owned_)
        if (game::same_name(object->objectName().toStdString(), name))
            return qobject_cast<QWidget*>(object);
    return nullptr;
}

void TForm1::update_score() {
    // The minimum width is zero until setFixedSize() below sets it, so the measuring is done once.
    // INT_MIN gives the longest number an int can print, "-2147483648", 11 characters.
    if (!Label12->minimumWidth()) {
        // Wide enough for any score line from the first one on: writing the score then
        // repaints the line alone, without laying out the band again.
        const QString widest = ui::from_cp1252(game::score_line(INT_MIN, INT_MIN, INT_MIN));
        const QFontMetrics metrics = Label12->fontMetrics();
        Label12->setFixedSize(metrics.horizontalAdvance(widest) + 4, metrics.height());
    }
    Label12->setText(ui::from_cp1252(game::score_line(state_)));
}

void TForm1::Timer1Timer() {
    if (!state_.game_set_up) {
        Timer1->stop();
        return;
    }
    // A failure in a tick is dropped: the tick just ends there.
    try {
        // Tested before a new word is drawn, so the last word stays up for one more interval
        // before the game ends. The timer stops first because ticks go on while a box is open, and
        // each would open another.
        if (game::all_words_shown(state_)) {
            Timer1->stop();
            game_over();
            return;
        }
        std::string name = game::next_word_label_name(state_);
        std::string word = game::choose_word(random_, state_);
        const QString caption = ui::from_cp1252(word);
        // The room is measured in the target slots' font.
        const QFontMetrics slot_font(Label1->font());
        // With Panel3 615 wide and a caption measuring 100, the room passed is 515.
        const int left =
            game::random_offset(random_, Panel3->width() - slot_font.horizontalAdvance(caption));
        const int top = game::random_offset(random_, Panel3->height() - slot_font.height());
        const QFontMetrics own_font(Panel3->wordFont());
        // The caption was made from `word` above, before the string is moved into the pool here.
        // The rectangle is sized in the play area's word font.
        const auto index =
            words_.add(std::move(name), std::move(word),
                       {left, top, own_font.horizontalAdvance(caption), own_font.height()});
        Panel3->wordChanged(index);
    } catch (...) {
    }
}

// Two boxes in a row, the second opened when the first is closed. Yes sets up a new game; any
// other answer quits the program.
void TForm1::game_over() {
    ui::message_beep(ui::Beep::Information);
    ui::plain_message(the_end, [this](ui::BoxResult) {
        ui::confirm_yes_no(play_again, [this](ui::BoxResult answer) {
            if (answer == ui::BoxResult::Yes)
                init(); // a failure here is dropped, as in the tick that ended the game
            else
                QCoreApplication::quit();
        });
    });
}

// The verdict depends on both the word and the button, and the score is updated before the word is
// hidden. The word goes whether the answer was right or wrong.
void TForm1::Label11MouseDown(game::WordPile::Index sender, game::MouseButton button) {
    const bool target = game::is_target_word(state_, words_.caption(sender));
    if (game::judge(target, button) == game::Outcome::Right)
        right_answer();
    else
        wrong_answer();
    words_.hide(sender);
    Panel3->wordChanged(sender);
}

void TForm1::right_answer() {
    ui::message_beep(ui::Beep::Information);
    // Counted first, as update_score() writes the line from state_.
    game::count_right_answer(state_);
    update_score();
}

void TForm1::wrong_answer() {
    ui::message_beep(ui::Beep::Error);
    game::count_wrong_answer(state_);
    update_score();
}

// The game is paused while Form2 and the question are open. Retry goes on with the settings
// already in state_; any other answer sets up a new game, which is when changed parameters are
// read.
void TForm1::Button1Click() {
    Timer1->stop();
    auto ask = [this] {
        ui::confirm_abort_retry(resume_or_abandon, [this](ui::BoxResult answer) {
            if (answer != ui::BoxResult::Retry)
                init({}, report_failure);
            else if (state_.game_set_up) // after a failed set-up there is nothing to resume
                Timer1->start();
        });
    };
    if (Form2)
        ui::open_modal(Form2, [ask](int) { ask(); });
    else
        ask();
}

void TForm1::Button2Click() {
    Timer1->stop();
    auto resume = [this] {
        // start() begins a full interval again, so the next word comes one whole interval after
        // the window is closed.
        if (state_.game_set_up)
            Timer1->start();
    };
    if (Form4)
        ui::open_modal(Form4, [resume](int) { resume(); });
    else
        resume();
}

// Starts over without asking. The timer is stopped first because the set-up may wait on a box
// while events go on.
void TForm1::Button3Click() {
    Timer1->stop();
    init({}, report_failure);
}
