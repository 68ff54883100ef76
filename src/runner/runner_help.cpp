#include "runner/runner_help.h"

#include "runner/runner.h"
#include "runner/runner_options.h"
#include "runner/runner_settings.h"

#include <algorithm>
#include <array>
#include <csignal>

namespace teplo {
namespace {

struct Status {
    int code;
    const char* meaning;
};

const std::array<Status, 9> kStatuses{{
    {kExitOk, "всё вычислено"},
    {kExitUsage, "неверные аргументы; ФАЙЛ не найден или не читается, ВЫХОД.etp, ГРАФИК, КАРТА, ОТЧЁТ или "
                 "стандартный вывод не записываются или два из них — один файл; не найдена программа "
                 "teplo-run-draw; --system при n больше 1000"},
    {kExitConvergence, "r >= r* схемы (0,5 для явной): метод не сходится, ничего не вычислено"},
    {kExitCode, "при вычислении слоя встретилась ошибка (деление на ноль, переполнение, вырожденная система слоя "
                "и т. п.); напечатанные слои остаются"},
    {kExitFailure, "сбой при вычислении начального слоя"},
    {kExitRejected, "записи эксперимента отклонены (см. выше; в их числе разбиение n, которому не хватает "
                    "памяти): ничего не вычислено и не записано; с --keep-going вычисляется, и код — по вычислению"},
    {kExitUnstable, "с --unstable решение неограниченно выросло (max |u| слоя больше 10^6 max |u| начального "
                    "слоя): этот слой напечатан последним"},
    {kExitSignal + SIGINT, "вычисление прервано сигналом SIGINT (128 + 2): напечатанные слои остаются целыми"},
    {kExitSignal + SIGTERM, "вычисление прервано сигналом SIGTERM (128 + 15): напечатанные слои остаются целыми"},
}};

// Characters, not bytes, so that Russian placeholders line up.
std::size_t Width(std::string_view text)
{
    // In UTF-8 every byte of a character after its first has the form 10xxxxxx, so counting the
    // other bytes counts characters. "ФАЙЛ" is 8 bytes and gives 4.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Counted in characters and applied only to text that goes through Wrapped; the literal paragraphs
// of RunHelp are broken by hand.
constexpr std::size_t kLineWidth = 100;

// The text after a head of `indent` characters, broken between words so that no line passes
// kLineWidth; the lines after the first are indented as far.
std::string Wrapped(std::string_view text, std::size_t indent)
{
    std::string lines;
    // The caller has already written the head, so the first line starts at `indent` without any
    // padding added here.
    std::size_t column = indent;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        // With no space left, find gives npos and substr takes the whole rest as the last word.
        const std::string_view word = text.substr(0, space);
        // `column > indent` means the line already holds something. A word too wide for any line
        // is therefore put on a line by itself, with no blank line before it. The 1 is the space
        // before the word: at column 95 a word of 4 characters ends at 100 and stays, one of 5
        // moves down.
        if (column > indent && column + 1 + Width(word) > kLineWidth) {
            lines += "\n" + std::string(indent, ' ');
            // The word then follows the indentation directly, with no space before it.
            column = indent;
        } else if (column > indent) {
            lines += ' ';
            ++column;
        }
        lines += word;
        column += Width(word);
        // Takes the word and the one space after it. Without the npos case, npos + 1 would wrap to
        // 0, nothing would be removed and the loop would not end.
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    // The newline is part of the result, even for an empty text, so the callers can join entries
    // with nothing between them.
    return lines + "\n";
}

// The left column of an option: alias, name and value, with an empty alias or value left out along
// with its separator. OptionLines both measures and prints this string, so the width and the text
// cannot disagree.
std::string OptionHead(const RunOption& option)
{
    std::string head = option.alias.empty() ? "" : std::string(option.alias) + ", ";
    head += option.name;
    if (!option.value.empty())
        head += " " + std::string(option.value);
    return head;
}

std::string OptionLines()
{
    // A first pass finds the widest head, since the help texts can be lined up only once it is
    // known.
    std::size_t width = 0;
    for (const RunOption& option : RunOptionTable())
        width = std::max(width, Width(OptionHead(option)));
    std::string lines;
    for (const RunOption& option : RunOptionTable()) {
        const std::string head = OptionHead(option);
        // Each help text starts at width + 4: two spaces before the head, and at least two after
        // it. With a widest head of 20, a head of 12 gets 20 - 12 + 2 = 10 spaces, and its text
        // starts after 2 + 12 + 10 = 24 characters. The unsigned subtraction cannot wrap, because
        // width is the maximum over these same heads.
        lines += "  " + head + std::string(width - Width(head) + 2, ' ') + Wrapped(option.help, width + 4);
    }
    return lines;
}

std::string StatusLines()
{
    std::string lines;
    for (const Status& status : kStatuses)
        lines += "  " + std::to_string(status.code) + "  " + Wrapped(status.meaning, 5);
    return lines;
}

}  // namespace

// One line with no newline at its end: RunCommand adds one after an argument error, RunHelp adds a
// blank line as well.
std::string RunUsage()
{
    std::string usage = "Использование: teplo-run ФАЙЛ.etp";
    for (const RunOption& option : RunOptionTable()) {
        // An option left out here is still described in the full help, because OptionLines does
        // not look at inUsage.
        if (!option.inUsage)
            continue;
        usage += " [" + std::string(option.name);
        if (!option.value.empty())
            usage += " " + std::string(option.value);
        // The dots stand outside the bracket, to show that the whole option, name and value
        // together, may be given again.
        usage += option.repeatable ? "]..." : "]";
    }
    return usage;
}

std::string RunHelp(char separator)
{
    const std::string sep(1, separator);
    return RunUsage() + "\n\n"
           "Открывает файл эксперимента ФАЙЛ.etp, как команда «Открыть» программы teplo, вычисляет начальный\n"
           "слой и следующие слои разностной схемы (явной или с весами σ) и печатает их в стандартный вывод\n"
           "таблицей CSV.\n"
           "Каждое сообщение, которое показало бы окно эксперимента, идёт в стандартный поток ошибок\n"
           "одной строкой.\n"
           "\n"
           "Параметры:\n" +
           OptionLines() +
           "\n"
           "Без --steps и --until в режиме «Задать T и разбиение m» вычисляются m шагов, а в режиме «Задать\n"
           "дельта t» печатается только слой 0, о чём говорит строка в потоке ошибок. --steps и --until\n"
           "вместе не задаются.\n"
           "\n"
           "--set ИМЯ=ЗНАЧЕНИЕ: ИМЯ — поле\n" + EntryNameList() + "\n"
           "или имя параметра из таблицы параметров (если такого столбца нет, он добавляется). ЗНАЧЕНИЕ\n"
           "пишется, как в поле окна: числа с десятичным разделителем локали, функции выражениями. dt\n"
           "выбирает режим «Задать дельта t», T и m — режим «Задать T и разбиение m». Так класс перебирает\n"
           "значения параметра циклом оболочки или через xargs -P. Число с другим десятичным разделителем\n"
           "отклоняется сообщением окна, а строка после него говорит, что дело в разделителе.\n"
           "\n"
           "ГРАФИК, КАРТА и ОТЧЁТ рисует без экрана программа teplo-run-draw: это тот же teplo-run, но с Qt\n"
           "Gui, и teplo-run запускает её вместо себя, когда они заданы (она лежит рядом с ним, а в\n"
           "установленном дереве — в lib/teplo/, рядом с программой teplo). Числа на них — с десятичным\n"
           "разделителем локали; подписи, которые без порядка заняли бы больше 7 знаков, пишутся с порядком\n"
           "(1,5E+20). Записываются они, только когда вычисление завершилось с кодом 0; иначе строка в потоке\n"
           "ошибок называет незаписанные. Постановку задачи opt/Problem.rtf отчёт ищет, как окна программы\n"
           "teplo: рядом с teplo-run-draw, в папке выше, в share/teplo/ установленного дерева, в рабочей\n"
           "папке; если её нет, об этом говорят строка в потоке ошибок и сам отчёт, а код завершения не\n"
           "меняется. Отчёт печатает не больше 1000 параметров, 2000 знаков каждой функции и 20000 знаков\n"
           "постановки, отмечая, что не показано.\n"
           "\n"
           "ВЫХОД.etp, ГРАФИК, КАРТА и ОТЧЁТ пробуются на запись до вычисления, и тот, что записать нельзя,\n"
           "называется сразу (код 2), а не записывается ничего. Каждый должен быть обычным файлом, который\n"
           "можно записать, или новым файлом в папке, где его можно создать: папка, FIFO, устройство (и по\n"
           "ссылке) и файл без права записи не заменяются. Ни один из них не может быть ФАЙЛом или другим\n"
           "из них; только ВЫХОД.etp может быть самим ФАЙЛом: он заменяется целиком, как командой «Сохранить».\n"
           "Ссылка и цепочка ссылок прослеживаются до конца, даже если файла там ещё нет: записывается файл,\n"
           "к которому они ведут, ссылки остаются, и файлы сравниваются по тому, куда ведут ссылки.\n"
           "\n"
           "Записи эксперимента отклонены, если окно при открытии показало бы сообщение (в том числе о\n"
           "значении из --set), если значение ключа в файле не прочиталось и взято значение по умолчанию, если\n"
           "в файле нет ни одного из семи разделов эксперимента, если вид граничного условия не 0, 1 или 2\n"
           "или если параметр из --set не встречается ни в одной функции. Тогда всё это печатается, и код\n"
           "завершения 6. Выражение длиннее 65536 знаков (без пробелов) отклоняется. С --keep-going\n"
           "отклонённые записи не сохраняются в ВЫХОД.etp, о чём говорит строка в потоке ошибок; отклонённый\n"
           "вес sigma оставляет прежний, из файла, и строка называет вес, с которым идёт вычисление. Из\n"
           "раздела, заголовок которого в файле повторяется, читается только первый, о чём предупреждает\n"
           "строка в потоке ошибок.\n"
           "\n"
           "Столбцы CSV (первая строка — заголовок step,t,i,x,u):\n"
           "  step  номер шага по времени, 0 — начальный слой\n"
           "  t     время слоя, как его суммирует модель: t + Δt на каждом шаге\n"
           "  i     номер узла, от 0 до n\n"
           "  x     координата узла, i·h\n"
           "  u     температура в узле\n"
           "  U     точное решение U(x,t) в узле, когда оно задано (--set exact=ВЫРАЖЕНИЕ или раздел [Exact]\n"
           "        файла); тогда есть и столбец err = u − U. Где U не вычисляется, оба пусты, о чём один раз\n"
           "        говорит строка в потоке ошибок, а вычисление идёт дальше\n"
           "Числа пишутся с точкой, кратчайшей записью, которая читается обратно в то же число double.\n"
           "Пишутся только целые строки; SIGINT и SIGTERM прерывают вычисление после слоя, и таблица\n"
           "кончается целым слоем.\n"
           "\n"
           "--convergence K вычисляет эксперимент на K сетках (3…6): n, 2n, 4n, … (при --refine dt n не\n"
           "меняется), каждую до одного времени T*: --until T*, по умолчанию T в режиме «Задать T и разбиение\n"
           "m», иначе 1. Шаг уровня — T*/m с целым m: у первого m из режима или T*/Δt, округлённое до целого,\n"
           "дальше ×4 (r), ×2 (dt-h, dt). Все r проверяются до вычисления. Печатается только таблица\n"
           "level,n,h,dt,layers,err_max,err_l2,ratio,order: погрешность по точному решению U в узлах уровня\n"
           "(max и L2 = √(h·Σ(u − U)²)), а без U и при --refine dt — разность с решением следующего уровня в\n"
           "узлах самой грубой сетки (самый мелкий уровень строки не даёт); ratio — отношение err_max\n"
           "предыдущего уровня к этому, order = log2(ratio). --plot рисует погрешность от h (от Δt при\n"
           "--refine dt) в логарифмическом масштабе с наклонами 1 и 2, --report кладёт в отчёт таблицу и\n"
           "график; --steps, --every и --map с ним не задаются. Уровень, на котором исследование\n"
           "остановилось, называется в сообщении; коды те же: 6, 3, 4, 5. SIGINT и SIGTERM прерывают его, как\n"
           "и вычисление (130, 143), с уровнем в сообщении; тогда не печатается таблица и не пишутся --plot\n"
           "и --report.\n"
           "\n"
           "Коды завершения:\n" +
           StatusLines() +
           "\n"
           "Десятичный разделитель задаёт --separator, а без него он берётся из локали: из переменной LC_ALL,\n"
           "если она не пуста, иначе из LC_NUMERIC, иначе из LANG (LANG=ru_RU.UTF-8 даёт запятую, LANG=C —\n"
           "точку). Сейчас: '" + sep + "'. С ним читаются числа файла и значения --set, как в окне; файл,\n"
           "сохранённый с другим разделителем, отклоняется (код 6), а с --separator , он читается и в локали\n"
           "с точкой. Время в --until читается и с точкой, и с запятой; в CSV всегда точка.\n"
           "\n"
           "Примеры:\n"
           "  teplo-run стержень.etp --until 0" + sep + "5 --every 10 > стержень.csv\n"
           "  teplo-run стержень.etp --until 0" + sep +
           "5 --every 50 --plot график.svg --report отчёт.pdf > стержень.csv\n"
           "  seq 1 8 | xargs -P 4 -I{} sh -c 'teplo-run стержень.etp --set c={} --steps 200 > c{}.csv'\n"
           "  teplo-run стержень.etp --convergence 5 --until 1 --plot сходимость.png > сходимость.csv\n";
}

// The version is supplied by the caller of RunCommand, which also adds the newline when printing.
std::string RunVersion(std::string_view version)
{
    return "teplo-run " + std::string(version);
}

}  // namespace teplo
