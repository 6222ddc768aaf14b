/*
 * Keeps a fixed list of headwords and a fixed list of inflected forms as compile-time tables, and
 * writes them into a new dictionary through one DictWriter. The tables are handed out as spans
 * over static storage, and a word maps to its table position plus one, the same number the writer
 * assigns as d_id while it walks the words in table order. Writing creates the file, optionally
 * adds the search tables, adds each word (with its frequencies when those tables exist), then the
 * forms, then finishes. The first failing step ends the run and is reported with the writer's
 * error text.
 */
#include "RealShapedDictionary.h"

#include "DictWriter.h"

namespace vocabrix::test {
namespace {

// Generated from the dictionary mkdict makes of ECDICT 1.1.0, in its order.
constexpr RealShapedWord kWords[] = {
    {"abandon", "X'bCndXn", "vt.\\n放弃, 抛弃, 遗弃, 使屈从, 沉溺, 放纵\\nn.\\n放任, 无拘束, 狂热",
     1151, 2182, 2057},
    {"accident", "'CksidXnt", "n.\\n意外事件, 机遇, 事故, 次要方面\\n[化] 意外事故; 事故", 1079,
     1707, 1187},
    {"accommodate", "X'kQmXdeit", "vt.\\n使适应, 调和, 通融, 容纳, 向...提供\\nvi.\\n适应", 253,
     3717, 3404},
    {"achieve", "X'tSi:v", "vt.\\n完成, 达到\\nvi.\\n如愿以偿", 1215, 1152, 592},
    {"across", "X'krQs",
     "prep.\\n越过, 穿过, 与...相交叉, 在...的对面\\nadv.\\n交叉, 到另一边, 在对面, 成十字", 1027,
     377, 448},
    {"ad", "Cd", "n.\\n广告\\n[计] 地址, 模拟-数字", 1029, 1748, 4324},
    {"add", "Cd",
     "vt.\\n增加, 添加, 附带说明, 计算...总和\\nvi.\\n做加法, 积累而成, 增添\\n[计] 加法", 1047,
     340, 330},
    {"address", "X'dres",
     "n.\\n住址, 演说, 举止, 灵巧, 求爱\\nvt.\\n发表(演说或讲话), 对付, 写地址\\n[计] 地址, 寻址",
     1279, 1028, 1522},
    {"again", "X'gein", "adv.\\n再一次, 又, 到原处", 1027, 184, 156},
    {"aggressive", "X'gresiv", "adj.\\n侵略的, 挑畔的, 进取的\\n[法] 侵略的, 爱挑衅的, 行为过火的",
     1279, 2514, 3648},
    {"allot", "X'lQt", "vt.\\n分配, 分摊指定\\n[经] (按股或按规定)分配, 配(拨)给, 规(派)定", 673,
     13192, 11461},
    {"aloft", "X'lQft", "adv.\\n在高处, 在上", 97, 12541, 14657},
    {"alto", "'CltXu", "n.\\n女低音, 男声最高音, 女低音歌手", 1, 17905, 24862},
    {"and", "Cnd", "conj. 和, 与\\n[计] 与", 1027, 3, 4},
    {"apparent", "X'pCrXnt", "adj.\\n清晰可见的, 显然的, 表面上的\\n[电] 外在的", 1183, 2502, 1770},
    {"argument", "'A:gjumXnt", "n.\\n争论, 论证, 论据, 自变量\\n[计] 参数", 1175, 1185, 832},
    {"Asian", "'eiSXn", "n.\\n亚洲人\\nadj.\\n亚洲的, 亚洲人的", 3, 2351, 3725},
    {"avian", "'eiviXn", "adj.\\n鸟类的\\nn.\\n鸟", 1, 14609, 34490},
    {"basic", "'beisik",
     "n.\\n基本原理, 要素, 基本规律\\nadj.\\n基本的, 碱性的\\n(计算机)BASIC语言", 1207, 1144, 911},
    {"basically", "'beisikli", "adv.\\n基本上, 主要地", 1029, 1691, 2647},
    {"basics", "", "n.\\n最简单但最重要的部分, 基本, 基础训练", 1, 6630, 0},
    {"basil", "'bCzil", "n.\\n罗勒属植物\\n[医] 罗勒, 矮糠", 257, 7391, 7346},
    {"be", "bi:", "v.\\n是, 表示, 在\\n[计] 后端, 总线允许", 1027, 2, 2},
    {"because", "bi'kQ:z", "conj. 因为", 1027, 89, 101},
    {"beginning", "bi'giniN", "n.\\n开始", 1183, 1200, 1242},
    {"belief", "bi'li:f", "n.\\n信念, 相信, 信仰", 1079, 1378, 1291},
    {"believe", "bi'li:v", "v.\\n相信", 1027, 212, 252},
    {"better", "'betX", "adj.\\n较好的\\nadv.\\n比较好", 1155, 452, 704},
    {"blot", "blQt", "n.\\n污点, 墨水渍\\nvt.\\n乱涂, 使模糊, 吸干\\nvi.\\n弄上墨渍, 吸墨水", 129,
     14045, 11768},
    {"bounce", "bauns",
     "n.\\n跳, 跳跃, 弹力, 撞击\\nvi.\\n反跳, 弹跳\\nvt.\\n使跳回, 撞击\\n[计] 打回", 191, 3792,
     4778},
    {"busily", "'bizili", "adv.\\n忙碌地", 1, 15474, 11627},
    {"business", "'biznis", "n.\\n生意, 事情, 业务, 商业, 商行, 职责\\n[经] 企业, 商业, 营业", 1695,
     246, 215},
    {"cemetery", "'semitXri", "n.\\n墓地, 公墓\\n[法] 公墓, 墓地", 209, 4589, 5666},
    {"chef", "Sef", "n.\\n厨师", 115, 3164, 6149},
    {"chief", "tSi:f", "n.\\n领袖, 酋长, 长官, 主要部分\\nadj.\\n主要的, 首位的", 1207, 1446, 1283},
    {"clot", "klQt", "n.\\n凝块, 一团\\nv.\\n(使)凝结, (使)聚集", 97, 13223, 19991},
    {"colleague", "'kQli:g", "n.\\n同事, 同僚", 1087, 1518, 1338},
    {"college", "'kQlidZ", "n.\\n学院, 大学, 学会", 1155, 415, 802},
    {"cometary", "", "adj.\\n彗星的, 彗星似的", 33, 26003, 0},
    {"coming", "'kVmiN", "n.\\n来临\\nadj.\\n就要来的, 接着的", 1025, 4720, 5247},
    {"committee", "kX'miti", "n.\\n委员会\\n[经] 委员会", 1727, 1428, 450},
    {"conscious", "'kQnSXs", "adj.\\n有意识的, 知觉的, 觉察的\\n[医] 有意识的, 清醒的", 1469, 3845,
     2633},
    {"definitely", "'definitli", "adv.\\n明确无疑地, 清楚地", 1069, 1991, 2589},
    {"dreadful", "'dredful", "adj.\\n可怕的", 169, 9280, 4571},
    {"dress", "dres", "n.\\n服装, 覆盖物\\nvi.\\n穿着\\nvt.\\n给...穿衣, 整理", 1155, 1437, 1673},
    {"easily", "'i:zili", "adv.\\n容易地, 轻易地, 流利地", 1031, 1211, 1004},
    {"eh", "ei", "int.\\n啊!嗯!是吗?好吗?\\n[医] 氧化还原电位", 257, 8615, 2460},
    {"embarrass", "im'bCrXs", "vt.\\n使困窘, 使局促不安, 阻碍", 1279, 7138, 9521},
    {"environment", "in'vairXnmXnt", "n.\\n环境, 外界, 围绕\\n[计] 环境", 1183, 855, 702},
    {"existence", "ig'zistXns", "n.\\n存在, 生存\\n[法] 存在, 存在状态, 实体", 1183, 2213, 1454},
    {"final", "'fainl", "n.\\n期末考试, 结局, 决赛\\nadj.\\n最后的, 终极的, 决定性的", 1207, 887,
     778},
    {"finale", "fi'nA:li", "n.\\n结局, 最后乐章, 终曲", 65, 9784, 10366},
    {"finally", "'fainXli", "adv.\\n最后, 终于", 1045, 470, 771},
    {"finely", "'fainli", "adv.\\n雅致地, 仔细地, 敏锐地, 微细地", 1033, 5958, 7044},
    {"foreign", "'fQ:rin", "adj.\\n外国的, 外交的, 外省的, 外来的, 不相关的\\n[机] 外来的", 1155,
     689, 621},
    {"friend", "frend", "n.\\n朋友, 支持者, 赞助者\\n[法] 朋友, 友人, 赞助者", 1027, 265, 281},
    {"go", "gou",
     "vi.\\n去, 走, 达到, 运转, 查阅, 消失, 结束, 放弃, 花费, 流传, 趋于, 打算, "
     "剩下\\nvt.\\n以...打赌, 对付, 忍受, 出产, 为被捕者出(保释金)\\nn.\\n去, 尝试, 进行",
     1155, 35, 44},
    {"good", "gud",
     "n.\\n善行, 好处, 利益\\nadj.\\n好的, 优良的, 上等的, 愉快的, 有益的, 好心的, 慈善的, 虔诚的",
     1155, 110, 73},
    {"gouge", "gaudZ", "n.\\n圆凿, 用圆凿凿成的槽, 挖, 掘\\nvt.\\n用圆凿削, 挖出, 欺骗", 65, 13329,
     20145},
    {"gourd", "guXd", "n.\\n葫芦", 1, 15584, 35238},
    {"government", "'gVvXnmXnt", "n.\\n政府, 内阁\\n[经] 政府, 政治, 政体", 1695, 201, 124},
    {"grammar", "'grCmX", "n.\\n语法学, 入门书\\n[计] 语法检查", 1183, 8367, 2979},
    {"gramme", "grCm", "n.\\n克\\n[医] 克", 285, 0, 24305},
    {"grateful", "'greitful", "adj.\\n感谢的, 感激的, 令人快意的, 受欢迎的", 1151, 3672, 2887},
    {"guard", "gA:d",
     "n.\\n守卫者, 警戒, 护卫队, 防护装置\\nvt.\\n保卫, 看守, 当心\\nvi.\\n防止, 警惕, 警卫, 看守",
     1055, 1284, 2247},
    {"heh", "hei", "n.\\n嗨！（表示惊异质问）", 1, 17987, 29098},
    {"independent", ".indi'pendXnt",
     "n.\\n独立自主者, 无党派者\\nadj.\\n独立的, 有主见的, 不须依赖的, 不受约束的", 1087, 1265,
     1013},
    {"knowledge", "'nQlidZ", "n.\\n知识, 学问, 认识, 知道", 1183, 839, 689},
    {"leave", "li:v",
     "n.\\n许可, 告别, 请假, 休假\\nvt.\\n离开, 剩下, 遗忘, 委托, 丢弃\\nvi.\\n出发, 离开, 生叶",
     1155, 150, 127},
    {"left", "left",
     "adj.\\n左边的, 左倾的, 左侧的, 左派的\\nadv.\\n在左面\\nn.\\n左, 左面, "
     "左派\\nleave的过去式和过去分词",
     1027, 771, 1045},
    {"library", "'laibrXri", "n.\\n图书馆, 藏书, 库\\n[计] 库", 1155, 2129, 967},
    {"lot", "lQt", "n.\\n运气, 签, 抽签, 份额, 许多, 一堆\\nvt.\\n划分\\nvi.\\n抽签, 抓阄", 1091,
     238, 374},
    {"lounge", "laundZ", "n.\\n闲逛, 休闲室, 长沙发\\nvi.\\n闲混, (懒洋洋地)躺\\nvt.\\n闲混", 219,
     5990, 4410},
    {"lunge", "lVndZ", "n.\\n刺, 刺进, 跃进, 套马索\\nv.\\n突进, 刺", 1, 9514, 16492},
    {"maintenance", "'meintXnXns", "n.\\n维护, 保持, 维修, 生活费用, 坚持, 扶养\\n[计] 维护; 维修",
     253, 3067, 2198},
    {"millennium", "mi'leniXm", "n.\\n千禧年, 一千年", 225, 5666, 12504},
    {"mouse", "maus", "n.\\n老鼠, 胆小羞怯的人, 鼠标\\nvi.\\n捕鼠, 窥探\\nvt.\\n探出\\n[计] 鼠标",
     1055, 3305, 2845},
    {"necessary", "'nesisXri", "adj.\\n必要的；必然的；必需的", 1027, 982, 555},
    {"noticeable", "'nXutisXbl", "adj.\\n显而易见的, 显著的, 值得注意的", 1053, 8488, 6347},
    {"occasion", "X'keiZXn", "n.\\n场合, 时机, 机会, 诱因, 理由\\nvt.\\n惹起, 引起", 1213, 2262,
     1090},
    {"ounce", "auns", "n.\\n盎司, 少量, 雪豹\\n[医] 英两, Г", 317, 0, 8670},
    {"persistent", "pX'sistXnt",
     "adj.\\n固执的, 坚持的, 持续的, 作用持久的\\n[法] 坚持的, 固执的, 持续的", 41, 5269, 4704},
    {"plot", "plQt",
     "n.\\n小块土地, 地区图, 图, 阴谋, 情节\\nvt.\\n划分, 绘图, 密谋\\nvi.\\n密谋, 策划\\n[计] "
     "绘制",
     1279, 2967, 3096},
    {"plunge", "plVndZ",
     "n.\\n钻进, 跳进, 跳水, 跳水池, 猛跌, 落下, 投入, 开始从事, 盲目投资\\nvi.\\n投入, 投身于, "
     "跳进, 陷入, 下降\\nvt.\\n使投入, 使插入, 使陷入, 使遭受",
     1277, 4610, 4534},
    {"possession", "pX'zeSXn",
     "n.\\n拥有, 占有, 所有, 财产, 领土, 领地, 自制, 着迷\\n[经] 占有, 持有", 1727, 3593, 2337},
    {"pounce", "pauns", "n.\\n猛扑, 爪\\nvi.\\n猛扑, 突袭\\nvt.\\n扑住", 129, 12494, 11739},
    {"preferred", "pri'fX:d", "adj.\\n首选的\\n[计] 首选的", 1, 5900, 5286},
    {"receive", "ri'si:v",
     "vt.\\n收到, 接到, 得到, 接待, 迎接, 承受\\nvi.\\n收到, 会客\\n[计] 接收", 1027, 497, 372},
    {"recommend", ".rekX'mend", "vt.\\n推荐, 介绍, 劝告, 使受欢迎, 托付\\n[经] 建议, 推荐", 1599,
     1688, 1578},
    {"relevant", "'relivXnt", "adj.\\n有关联的, 有关系的, 适当的, 相应的\\n[法] 有关的, 相关的",
     1215, 2814, 1241},
    {"relieve", "ri'li:v",
     "vt.\\n减轻, 救济, 解除, 使免除, 换...的班, 使得到调剂, 使不单调, 衬托, 使显著\\nvi.\\n救济, "
     "当替补投手, 呈鲜明突出",
     61, 3764, 4260},
    {"religious", "ri'lidZXs", "adj.\\n宗教性的, 虔诚的, 宗教上的, 严谨的\\nn.\\n修道士, 出家人",
     1087, 884, 1444},
    {"restful", "'restful", "adj.\\n给人休息的, 素雅的, 安静的", 1, 19602, 19015},
    {"rich", "ri:tS", "adj.\\n富裕的, 富饶的, 浓厚的, 贵重的", 1027, 1075, 1229},
    {"rouge", "ru:Z", "n.\\n口红, 胭脂\\nv.\\n擦口红", 1025, 35695, 9248},
    {"seize", "si:z", "vt.\\n抓住, 逮捕, 俘获, 没收, 扣押, 掌握\\nvi.\\n突然抓住, 利用", 1087, 3230,
     2974},
    {"separate", "'sepXreit",
     "n.\\n独立件, 抽印本\\nadj.\\n分开的, 各别的, 单独的, 分隔的\\nvi.\\n分开, 隔开, "
     "分居\\nvt.\\n使分离, 使分开, 区分, 使分居",
     1119, 1892, 1256},
    {"siege", "si:dZ", "n.\\n包围, 围攻, 再三的努力\\nvt.\\n包围, 围攻", 249, 6774, 6091},
    {"sieve", "siv", "n.\\n筛子, 滤网\\nvt.\\n筛, 滤", 161, 17578, 15525},
    {"size", "saiz",
     "n.\\n大小, 尺寸, 规模, 尺码, 能力, 浆料\\nvt.\\n上浆, "
     "依大小排列\\nvi.\\n可比拟\\nadj.\\n一定大小的, 一定尺寸的",
     1155, 752, 697},
    {"slot", "slQt",
     "n.\\n水沟, 细长孔, 硬币投币口, 缝, 狭槽, 狭通道, 位置, 一档(广播节目等)\\nvt.\\n开槽于, "
     "把...纳入机构\\n[计] 槽; 存储槽",
     217, 4842, 5604},
    {"studied", "'stVdid", "adj.\\n有计划的, 慎重的", 65, 15971, 19220},
    {"study", "'stVdi",
     "n.\\n学习, 研究, 学科, 论文, 求学, 书房, 试作\\nvt.\\n学习, 读书, 研究, 考虑, "
     "计划\\nvi.\\n学习, 思索",
     1155, 240, 270},
    {"successful", "sXk'sesful", "adj.\\n成功的, 一帆风顺的, 顺利的\\n[经] 成功的", 1727, 1101,
     915},
    {"sunrise", "'sVnraiz", "n.\\n日出, 黎明, 拂晓", 63, 7313, 11920},
    {"surprise", "sX'praiz", "n.\\n惊奇, 奇袭, 诧异\\nvt.\\n使惊奇, 撞见, 奇袭", 1155, 1624, 1807},
    {"tea", "ti:", "n.\\n茶, 茶叶\\n[医] 茶, 茶剂, 浸剂", 1411, 2164, 1140},
    {"tech", "tek", "n.\\n技术学院或学校", 1, 4973, 12141},
    {"tee", "ti:", "n.\\nT字形, T字形之物, 发球区, 球座, 目标\\nvt.\\n搁在球座上\\nadj.\\nT字形的",
     1, 6299, 9221},
    {"ten", "ten", "num. 十, 十个", 1027, 838, 469},
    {"the", "DX", "art.\\n那", 1027, 1, 1},
    {"tinge", "tindZ", "n.\\n色调, 色彩, 气味, 气息\\nvt.\\n染, 使带气息", 193, 14630, 14082},
    {"tomorrow", "tX'mQ:rXu", "n.\\n明天, 未来\\nadv.\\n明天, 未来地", 1027, 1334, 1075},
    {"tone", "tXun",
     "n.\\n音调, 音质, 语调, 语气, 色调, 气氛, 状况, 思想状态\\nvt.\\n给...定色调, 增强, "
     "使...的声调和谐, 定音调\\nvi.\\n颜色调和\\n[计] 双音频",
     1053, 1995, 1813},
    {"tongs", "tONz", "n.\\n钳子, 夹具\\n[医] 钳", 321, 15320, 0},
    {"tongue", "tVN",
     "n.\\n舌, 语言能力, 讲话方式, 语言\\nvt.\\n舔, 斥责, 发...的音\\nvi.\\n使用舌头, 吹管乐器",
     1215, 2871, 2831},
    {"tonne", "tVn", "n.\\n吨, 公吨\\n[经] 吨", 1537, 0, 3362},
    {"tough", "tVf", "n.\\n恶棍\\nadj.\\n强硬的, 艰苦的, 坚固的, 坚韧的, 粗暴的, 咬不动的", 1215,
     1012, 2160},
    {"toupee", "'tu:pei", "n.\\n男子假发", 65, 26306, 38040},
    {"tousle", "'tauzl", "vt.\\n使蓬乱, 弄乱\\nn.\\n乱发, 杂乱, 凌乱", 65, 24766, 27151},
    {"trudge", "trVdZ", "n.\\n沉重的步伐, 长途跋涉\\nvi.\\n步履艰难地走, 蹒跚地走\\nvt.\\n跋涉", 97,
     10705, 12256},
    {"truly", "'tru:li", "adv.\\n真实地, 不假", 1039, 1719, 2576},
    {"tune", "tju:n",
     "n.\\n歌曲, 主旋律, 心情, 声调, 和谐, 一致, 语调, 程度\\nvt.\\n为...调音, 调整, 调谐, "
     "使一致\\nvi.\\n协调, 调谐",
     1215, 3646, 3770},
    {"twinge", "twindZ", "n.\\n一阵一阵痛, 刺痛, 剧痛\\nvt.\\n使一阵一阵痛, 使刺痛", 65, 16020,
     20779},
    {"until", "Xn'til", "prep.\\n直到, 在...以前\\nconj. 直到...时, 在...以前", 1027, 270, 382},
    {"wash", "wQS",
     "n.\\n洗, 洗涤, 冲洗, 洗的衣服, 冲积物, 洼地\\nvt.\\n洗, 洗涤, 洗清, 用水冲洗, 流过, 弄湿, "
     "粉刷, 镀金属薄层于\\nvi.\\n洗涤, 洗澡, 被冲蚀, 漂浮",
     1027, 2143, 1853},
    {"wasp", "wQsp", "n.\\n黄蜂, 胡蜂, 易怒的人, 刻毒的人\\n[医] 胡蜂, 黄蜂", 265, 11805, 8176},
    {"waste", "weist",
     "n.\\n浪费, 废物, 损耗, 消耗, 荒地, 垃圾, 地面风化物\\nadj.\\n废弃的, 荒芜的, "
     "多余的\\nvt.\\n浪费, 消耗, 使荒芜\\nvi.\\n浪费, 消耗, 变消瘦",
     1247, 1986, 1624},
    {"weird", "wiXd", "adj.\\n怪异的, 超自然的, 不可思议的\\nn.\\n命运, 预言, 符咒", 241, 3632,
     5398},
    {"well", "wel",
     "n.\\n井, 泉水, 源泉, 好\\nv.\\n涌出\\nadj.\\n健康的, 良好的, 适宜的, 恰当的\\nadv.\\n很好地, "
     "适当地, 好意地, 很, 完全\\nint.\\n好啦",
     1059, 100, 84},
    {"which", "hwitS", "pron.\\n哪一个, 那一个", 1027, 58, 28},
    {"whit", "hwit", "n.\\n些微, 一点点", 97, 19851, 21552},
    {"wick", "wik", "n.\\n灯芯, 油绳", 65, 17490, 19612},
    {"wield", "wi:ld", "vt.\\n挥舞, 运用", 233, 7460, 8514},
    {"wilt", "wilt", "v.\\n(使)枯萎, (使)衰弱, (使)畏缩\\nn.\\n枯萎, 衰弱, 憔悴", 65, 10000, 14722},
    {"winch", "wintS", "n.\\n曲柄, 绞车\\nvt.\\n用绞盘拉", 1, 19214, 17247},
    {"wired", "'waiXd", "adj.\\n以金属丝加强的, 接有电线的, 以铁丝围起的", 1, 17421, 34225},
    {"wish", "wiS", "n.\\n希望, 愿望, 祝愿, 命令, 请求\\nvt.\\n愿, 想要, 希望, 祝愿\\nvi.\\n希望",
     1027, 1055, 586},
    {"wit", "wit", "n.\\n机智, 智力, 头脑, 理智, 妙语, 机智的人", 253, 5755, 5013},
    {"witch", "witS", "n.\\n巫婆, 女巫\\nvt.\\n施巫术, 迷惑", 81, 5294, 6162},
    {"with", "wiD", "prep.\\n和...在一起, 以, 由于", 1027, 16, 16},
    {"young", "jVN", "adj.\\n年轻的, 无经验的, 朝气蓬勃的\\nn.\\n青年们, 幼小动物, 崽", 1027, 234,
     228},
};

// Each entry is a form, the headword it inflects and a one-letter kind that is passed unchanged to
// AddForm. A form can appear more than once with different kinds, as "moused" with 'p' and 'd' or
// "leaves" with '3' and 's', so the table is not keyed by form alone. Every base named here is a
// headword in kWords, so RealShapedId finds a nonzero id for each of them. The entries am, are and
// were all use the kind 'f'.
constexpr RealShapedForm kForms[] = {
    {"going", "go", 'i'},
    {"went", "go", 'p'},
    {"gone", "go", 'd'},
    {"goes", "go", '3'},
    {"mice", "mouse", 's'},
    {"mousing", "mouse", 'i'},
    {"moused", "mouse", 'p'},
    {"mouses", "mouse", '3'},
    {"moused", "mouse", 'd'},
    {"abandoned", "abandon", 'd'},
    {"abandoned", "abandon", 'p'},
    {"abandoning", "abandon", 'i'},
    {"abandons", "abandon", '3'},
    {"studies", "study", 's'},
    {"studying", "study", 'i'},
    {"studied", "study", 'd'},
    {"studied", "study", 'p'},
    {"studies", "study", '3'},
    {"best", "good", 't'},
    {"better", "good", 'r'},
    {"left", "leave", 'd'},
    {"left", "leave", 'p'},
    {"leaving", "leave", 'i'},
    {"leaves", "leave", '3'},
    {"leaves", "leave", 's'},
    {"was", "be", 'p'},
    {"is", "be", '3'},
    {"been", "be", 'd'},
    {"being", "be", 'i'},
    {"am", "be", 'f'},
    {"are", "be", 'f'},
    {"were", "be", 'f'},
};

}  // namespace

// The span covers the whole array in table order and refers to static storage, so it stays valid
// for the whole run. Callers index it from 0, while d_id counts from 1.
std::span<const RealShapedWord> RealShapedWords() {
  return kWords;
}

// The forms in table order, over static storage like the words; each repeated form with a
// different kind is present as its own entry.
std::span<const RealShapedForm> RealShapedForms() {
  return kForms;
}

// Searches kWords linearly, exact and case-sensitive: "abandon", the first entry, gives 1 and
// "accident" gives 2, while "asian" gives 0 because the table stores "Asian". The result matches
// the ids WriteRealShapedDictionary assigns because both walk kWords in the same order and start
// counting at 1.
int RealShapedId(std::string_view word) {
  for (std::size_t i = 0; i < std::size(kWords); ++i) {
    // Index plus one, because d_id starts at 1 and 0 means the word is not in the table.
    if (word == kWords[i].word) return static_cast<int>(i) + 1;
  }
  // Reached only when no headword matches; none of the bases in kForms leads here, since all of
  // them appear in kWords.
  return 0;
}

::testing::AssertionResult WriteRealShapedDictionary(const std::string& path, bool search_tables) {
  // One writer does every step, so writer.error() read inside `failed` describes the call that has
  // just failed.
  DictWriter writer;
  // Builds the failure result from the step name and the writer's own error text, e.g. "add word:
  // " followed by that text. Each caller returns it at once, so no later step runs after a
  // failure.
  auto failed = [&writer](const char* step) {
    return ::testing::AssertionFailure() << step << ": " << writer.error();
  };
  // If creating the file fails, nothing else is attempted.
  if (!writer.Create(path)) return failed("create");
  // With search_tables false the dictionary gets only the word data, like one made before the
  // search tables existed. Frequencies and forms are then skipped below rather than written empty.
  if (search_tables && !writer.CreateSearchTables()) return failed("search tables");
  // Counts up once for each word, so the first gets 1, in step with RealShapedId.
  int id = 0;
  for (const RealShapedWord& word : kWords) {
    // The fourth field is 0 for every word. The explanation is passed with the backslash-n pairs
    // exactly as the table holds them, and d_class is passed as stored.
    if (!writer.AddWord({++id, word.word, word.symbol, 0, word.comment, word.d_class})) {
      return failed("add word");
    }
    // frq and bnc are written as stored; a 0, such as gramme's frq or basics' bnc, is passed
    // through like any other rank.
    if (search_tables && !writer.SetFrequency(id, word.frq, word.bnc)) return failed("frequency");
  }
  // Forms are written only together with the search tables; without them this loop runs but writes
  // nothing.
  for (const RealShapedForm& form : kForms) {
    // Each base is turned into its d_id by RealShapedId, so "went", "gone", "goes" and "going" all
    // point at the id of go.
    if (search_tables && !writer.AddForm(form.form, RealShapedId(form.base), form.kind)) {
      return failed("add form");
    }
  }
  // Finish runs only after every word and form has gone in; a failure here is reported like any
  // other step.
  if (!writer.Finish()) return failed("finish");
  // Returned only when every step succeeded.
  return ::testing::AssertionSuccess();
}

}  // namespace vocabrix::test
