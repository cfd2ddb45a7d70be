{
 "status": "success",
 "info": "发表成功",
 "id": "99001",
 "act": "",
 "room_id": "0"
}