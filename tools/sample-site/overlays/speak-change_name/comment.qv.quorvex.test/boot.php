{"info": "", "data": {"act": "change_name", "title": "请先设置一个昵称再发言"}}
