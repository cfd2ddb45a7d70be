{"info": "", "data": {"act": "bind_phone"}}
