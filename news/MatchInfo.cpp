/*
 * Copies the texts of a match item's JSON into its fields, after the base class has read the same
 * dictionary; for a value that is no object the fields stay as they were.
 */
#include "news/MatchInfo.h"

#include "news/HeadlineText.h"

void MatchInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoColor = headlineText(dic, "color");
    infoCreatTime = headlineText(dic, "createtime");
    infoFilename = headlineText(dic, "filename");
    // The key is spelled "lable" in the data, unlike the field.
    infoLabel = headlineText(dic, "lable");
    infoPinglun = headlineText(dic, "pinglun");
    infoPorder = headlineText(dic, "porder");
    infoPostion = headlineText(dic, "position");
    infoShortTitle = headlineText(dic, "shortTitle");
    infoTitle = headlineText(dic, "title");
    infoType = headlineText(dic, "type");
    infoUpdateTime = headlineText(dic, "updatetime");
    infoURL = headlineText(dic, "url");
}
